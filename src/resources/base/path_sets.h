#pragma once

#include <string>
#include <string_view>

namespace noxa {

/// The fixed names of the patcher's files and folders.
struct PatchNames {
    static constexpr const char* GameFolderName = "game";
    static constexpr const char* ABFolderName = "res";
    static constexpr const char* FileListFileName = "filelist.json";
    static constexpr const char* VersionFileName = "version.json";
    static constexpr const char* ManifestName = "manifest.ini";
    static constexpr const char* MicroConfigName = "microcfg.txt";
    static constexpr const char* CfgDBFileName = "dbconfig.txt";
    static constexpr const char* ConfigFolderName = "cfg";
    static constexpr const char* PatchFolderName = "Patch";
    static constexpr const char* LauncherSettingsFileName = "LauncherSettings.json";
    static constexpr const char* Lua32 = "l32";
    static constexpr const char* Lua64 = "l64";
    static constexpr const char* Lua32FileName = "l32.pak";
    static constexpr const char* Lua64FileName = "l64.pak";
    static constexpr const char* DefaultVariant = ".chs";
    /// Marks a file that is released from the package and never downloaded in the background.
    static constexpr int MaxPriority = 65535;
    static constexpr int MinFilePriority = 16;
};

/// Where the patch data lies below one folder: the installed package or the writable data folder.
struct PathSet {
    explicit PathSet(std::string basePath = {});

    std::string BasePath;
    std::string GamePath;
    std::string ABFolder;
    std::string FileListPath;
    std::string VersionFilePath;
    std::string ManifestPath;
    std::string PackagesPath;
};

/// The launcher's path sets. They are made on the main thread at first use; after that any thread may read them.
struct GP_Define : PatchNames {
    static constexpr const char* LangsCodeId = "LangsCode";
    static constexpr const char* LauncherI18NFileName = "launcheri18n.json";
    static constexpr const char* LauncherSettingFileName = "launchersetting.json";
    static constexpr const char* BaseResPackageName = "_BaseResource";

    struct LocalPaths : PathSet {
        explicit LocalPaths(std::string basePath = {});

        std::string LauncherI18NPath;
        std::string LauncherSettingPath;
    };

    /// Makes the sets again, from the engine's folders and the simulate setting.
    static void Init();

    /// The installed package; in simulate mode, the simulated device's folder.
    static const LocalPaths& L();
    /// The writable data folder.
    static const LocalPaths& C();

    static const std::string& TemporaryCachePath();
    static const std::string& PersistentDataPath();
    static const std::string& StreamingAssetsPath();
};

}  // namespace noxa
