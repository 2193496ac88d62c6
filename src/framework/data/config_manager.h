#pragma once

#include <memory>

#include "framework/data/single_config.h"

namespace noxa {

struct ConfigParser {
    /// Reads a ".csv" (UTF-8, commas) or a ".txt" (GB2312, tabs) into `oldConfig`, or into a new table without one.
    /// A missing file and any other extension give no rows. A failure is logged, and the rows before it stay.
    static std::shared_ptr<SingleConfig> ParseConfig(const std::string& fullPath,
                                                     std::shared_ptr<SingleConfig> oldConfig);
};

/// The scripts' data tables, each of which is parsed once. A path is taken in lower case, from the base folder.
struct ConfigManager {
    using Table = std::shared_ptr<SingleConfig>;

    static void Describe(TypeBuilder<ConfigManager>& type);

    /// Ends with "/".
    static std::string BaseFolder();
    static void SetBaseFolder(std::string folder);
    static std::string GetFullPath(std::string_view path);

    static Table GetConfig(std::string_view path) { return GetConfigWithFullPath(GetFullPath(path)); }
    static Table GetConfigWithFullPath(const std::string& fullPath);
    /// Whoever holds the table sees the new rows.
    static Table ReloadConfig(std::string_view path);
    static bool IsConfigExist(std::string_view path);
    /// Tables that were handed out stay usable.
    static void ClearConfigs();
};

}  // namespace noxa
