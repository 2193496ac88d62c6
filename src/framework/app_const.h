#pragma once

#include <string>

#include "engine/core/object.h"

namespace noxa {

/// The game's settings. Scripts may change each at any time, so read one when it is needed. Main thread only.
struct AppConst {
    static void Describe(TypeBuilder<AppConst>& type);
    /// Fills those that depend on the deployment, from the settings of their names, and on the working folder.
    static void LoadDeployment();

    /// The last part of the application's identifier.
    static std::string AppName();
    /// What the game's preference keys start with.
    static std::string AppPrefix() { return AppName() + "_"; }
    static std::string LuaBasePath();
    static std::string LuaWrapPath() { return LuaBasePath() + "LuaWrap/"; }
    /// Where this build's expansion files are; empty for a build that has none.
    static std::string GetOBBDownloadPathRoot();

    static inline std::string ReleaseCompany = "Korrow";
    static inline bool IsIOS = false;
    static inline bool DebugMode = false;
    static inline bool ExampleMode = true;
    static inline std::string ApplicationVersion = "11.0.1";
    static inline std::string MiniApk1Version;
    static inline int MiniApk1BlockNum = 16;
    static inline int ReferenceScreenWidth = 1280;
    static inline int ReferenceScreenHeight = 720;
    static inline bool UseHDR = false;
    static inline bool IOS100M = false;
    static inline int IOS100MBlockNum = 8;
    static inline std::string IOS100MAsk = "需要下载游戏剩余资源更新";
    static inline std::string IOS100MNeedBigUpdateStr = "请去商店下载最新版本app";
    static inline bool UpdateMode = false;
    static inline bool AutoWrapMode = true;
    static inline float AsyncManagerCheckTime = 1;
    static inline int AsyncManagerClearRate = 300;
    static inline int TimerInterval = 1;
    static inline int GameFrameRate = 30;
    static inline bool UsePbc = true;
    static inline bool UseLpeg = true;
    static inline bool UsePbLua = true;
    static inline bool UseCJson = true;
    static inline bool UseSproto = false;
    static inline bool LuaEncode = true;
    static inline std::string ExtName = ".assetbundle";
    static inline std::string DefaultAssetBundleExt = "assetbundle";
    static inline std::string AssetDirname = "StreamingAssets";
    static inline std::string WebUrl;
    static inline std::string UserId;
    static inline int SocketPort = 0;
    static inline std::string SocketAddress;
    static inline float PingInterval = 1;
    static inline std::string UdpSocketAddress;
    static inline int UdpSocketPort = 0;
    static inline bool GlassesFree3D = false;
    static inline std::string UseSDK = "Noxa";
    static inline std::string CrashReportAppIdForAndroid;
    static inline std::string CrashReportAppIdForIos;
    static inline bool I18NTextPlayingUpdate = true;
    static inline bool TextStylePlayingUpdate = true;
    static inline bool OBBMode = false;
    static inline std::string obbDownStr = "请先下载剩余扩展资源文件";
    static inline bool AllSceneInAB = false;
    static inline std::string LuaDataPath;
    static inline std::string LuaDevPath;
};

}  // namespace noxa
