#pragma once

#include <cstdint>

namespace noxa {

/// The key of a launcher text, and the identity of an error. 0 means success.
enum class GP_CODE : int32_t {
    Unknow = 0,

    // Button labels and titles.
    Short_Begin = 0,
    Short_Cancel = 1,
    Short_Ok = 2,
    Short_QuitGame = 3,
    Short_EnsureUpdate = 4,
    Short_EnsureFix = 5,
    Short_Notice = 6,
    Short_CurVersion = 7,
    Short_NewVersion = 8,
    Short_End = 100,

    // Errors that are only logged.
    Inner_Begin = 10000,
    Inner_Common = 10001,  ///< Its one argument is the whole message.
    Inner_Exception = 10002,
    Inner_End = 19999,

    // Phases of the launch, whose texts are progress lines.
    Outer_Begin = 20000,
    Outer_LoadClientVersion = 20010,
    Outer_ReleasePackageFiles = 20020,
    Outer_LoadServerVersion = 20030,
    Outer_UpdateApp = 20040,
    Outer_UpdateRes = 20050,
    Outer_FixApplication = 20060,
    Outer_DownloadRes = 20070,
    Outer_ReleaseRes = 20071,
    Outer_UpdateBaseResource = 20080,
    Outer_InitingGame = 20090,
    Outer_Decompress = 20100,
    Outer_CheckUpdate = 20110,
    Outer_End = 29999,

    // Message boxes.
    Prompt_Begin = 30000,
    Prompt_FixApplication = 30010,
    Prompt_NeedMoreStorgeSpace = 30020,
    Prompt_NoNetworkReachable = 30030,
    Prompt_UpdateWitoutWIFI = 30031,
    Prompt_CannotUpdateRes = 30040,
    Prompt_AppVersionTooLow = 30050,
    Prompt_RestartToUpdate = 30060,
    Prompt_CloseInstances = 30070,
    Prompt_RestartToApplyUpdate = 30080,
    Prompt_UpdateResEnsure = 30090,
    Prompt_LoadClientVersionFailed = 30101,
    Prompt_ReleaseFileFailed = 30102,
    Prompt_LoadServerVersionFailed = 30103,
    Prompt_UpdateAppFailed = 30104,
    Prompt_UpdateResFailed = 30105,
    Prompt_FixApplicationFailed = 30106,
    Prompt_EnterGameFailed = 30107,
    Prompt_LoadLauncherSettingFailed = 30108,
    Prompt_End = 100000,
};

}  // namespace noxa
