/*
 * Parses table files into rows of cells and caches the tables by full path in one shared `Tables`
 * service. A relative path is first joined to the base folder; a cache miss then goes through the
 * parser, which picks encoding and separator by extension and cuts the text in a single pass.
 * Reloading refills the cached object rather than replacing it.
 */
#include "framework/data/config_manager.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/os/encoding.h"
#include "engine/os/files.h"
#include "engine/reflect/type_builder.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

struct Tables {
    std::string BaseFolder =
        (Environment::Get().isEditor ? AbsolutePath("AssetsLua/LuaDesign") : Environment::Get().DataFolder()) + "/";
    TextMap<ConfigManager::Table> AllConfigs;
};

/// Quotes are counted over the whole text, wherever they stand in a field. A line whose quote never closes is lost.
void SplitInto(SingleConfig& table, std::string_view content, char separator) {
    const int size = static_cast<int>(content.size());
    SingleConfig::Row cells;
    int line = 0;
    int fieldStart = 0;
    bool quoted = false;
    // Runs one step past the end, where a made-up line break closes a last line that has none.
    // With "a,b\r\n1,2" the "\r" stores row 0, the "\n" right after it is skipped as blank, and
    // the step at the end stores row 1.
    for (int at = 0; at <= size; ++at) {
        const char character = at < size ? content[at] : '\n';
        // A doubled quote flips this twice, so it leaves the state as it was; separators and line
        // breaks between quotes stay in the field.
        if (character == '"') quoted = !quoted;
        const bool endsLine = character == '\r' || character == '\n';
        if (quoted || (!endsLine && character != separator)) continue;

        // Only the blank lines that a file begins with count, and as one.
        const bool isSkipped = endsLine && cells.empty() && at == fieldStart && at > 0;
        // The end is the index of the last character, so an empty field passes an end one below
        // its start.
        if (!isSkipped) cells.push_back(GP_Util::ParseSingleField(content, fieldStart, at - 1));
        if (endsLine && !isSkipped) {
            table.UpdateWords(line++, cells);
            cells.clear();
        }
        fieldStart = at + 1;
    }
}

void ReadInto(SingleConfig& table, const std::string& path) {
    const std::string lowered = text::ToLower(path);
    if (!FileExists(path)) return;
    if (lowered.ends_with(".csv")) SplitInto(table, DecodeFileText(ReadFile(path), Encoding::Utf8), ',');
    if (lowered.ends_with(".txt")) SplitInto(table, DecodeFileText(ReadFile(path), Encoding::Gb2312), '\t');
}

}  // namespace

ConfigManager::Table ConfigParser::ParseConfig(const std::string& fullPath, ConfigManager::Table oldConfig) {
    auto table = oldConfig ? std::move(oldConfig) : std::make_shared<SingleConfig>(fullPath);
    table->LineDatas.clear();
    const Stopwatch watch;
    try {
        ReadInto(*table, fullPath);
    } catch (const std::exception& error) {
        Log::Error("解析配置{0}失败!\nException = {1}", fullPath, ErrorText::Of(error).ToString());
    }
    Log::Warning("解析配置{0}  耗时{1}ms", fullPath, watch.Milliseconds());
    return table;
}

void ConfigManager::Describe(TypeBuilder<ConfigManager>& type) {
    type.StaticProperty("BaseFolder", &BaseFolder, &SetBaseFolder, Scripted)
        .Static("GetConfig", &GetConfig, Scripted)
        .Static("GetConfigWithFullPath", &GetConfigWithFullPath, Scripted)
        .Static("ReloadConfig", &ReloadConfig, Scripted)
        .Static("IsConfigExist", &IsConfigExist, Scripted)
        .Static("ClearConfigs", &ClearConfigs, Scripted);
}

std::string ConfigManager::BaseFolder() {
    return Service<Tables>().BaseFolder;
}

// Taken as given, so it must bring its closing "/", since `GetFullPath` merely joins the two
// strings. Cached tables keep their old full paths.
void ConfigManager::SetBaseFolder(std::string folder) {
    Service<Tables>().BaseFolder = std::move(folder);
}

std::string ConfigManager::GetFullPath(std::string_view path) {
    return BaseFolder() + text::ToLower(path);
}

ConfigManager::Table ConfigManager::GetConfigWithFullPath(const std::string& fullPath) {
    // A new path gets a null entry, filled below. A missing file is cached too, as an empty table,
    // until a reload or `ClearConfigs`.
    Table& table = Service<Tables>().AllConfigs[fullPath];
    if (!table) table = ConfigParser::ParseConfig(fullPath, nullptr);
    return table;
}

ConfigManager::Table ConfigManager::ReloadConfig(std::string_view path) {
    const std::string fullPath = GetFullPath(path);
    Table& table = Service<Tables>().AllConfigs[fullPath];
    return table = ConfigParser::ParseConfig(fullPath, table);
}

bool ConfigManager::IsConfigExist(std::string_view path) {
    return FileExists(GetFullPath(path));
}

void ConfigManager::ClearConfigs() {
    Service<Tables>().AllConfigs.clear();
}

}  // namespace noxa
