/*
 * Reads and writes files, preferences and the settings file, and starts downloads. Preferences
 * come in two kinds: those that pass through GetKey belong to the present user, and the AppPersist
 * ones are shared by all users. The user data functions turn their path into a full one by the
 * same helper, so what one writes the others find. A download runs as a routine on the resource
 * manager and reports through its callback.
 */
#include "engine/os/encoding.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/os/preferences.h"
#include "framework/app_const.h"
#include "framework/assets/resource_manager.h"
#include "framework/data/simple_game_config.h"
#include "framework/lua/lua_helper.h"
#include "framework/util/util.h"
#include "resources/download/request.h"

namespace noxa {
namespace {

// The path is worked out when this object is made, so a later change of the data folder does not
// move the settings.
struct SettingsFile {
    std::shared_ptr<SimpleGameConfig> config =
        std::make_shared<SimpleGameConfig>(JoinPath(Util::DataPath(), "config.ini"), false);
};

std::string UserDataPath(std::string_view path) {
    // Joined without a separator: "/a.txt" lands inside the folder, but "a.txt" would be glued to
    // the folder's own name.
    return Environment::Get().DataFolder().append(path);
}

// The parameters are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
Routine Download(std::string url, std::string savePath, Function callback) {
    const auto request = GP_Request::RequestFile(savePath, url, false);
    co_await request;
    // The path is passed after a failure too, so the callback must look at its first argument
    // before it opens the file.
    callback(!request->IsError(), savePath);
    request->Release();
}

}  // namespace

void Util::DescribeFiles(TypeBuilder<Util>& type) {
    using Key = std::string_view;
    // The preference calls here apply GetKey themselves, so scripts pass the bare key; one that
    // already went through GetKey would get the prefix twice. SetNoBackupFlag is accepted and does
    // nothing.
    type.Static(
            "FileExists", [](const std::string& path) { return FileExists(path); }, Scripted)
        .Static("GetFileText", &GetFileText, Scripted)
        .Static("SetFileText", &SetFileText, Scripted)
        .Static("GetFileName", &GetFileName, Scripted)
        .Static("SearchFilesInDir", &SearchFilesInDir, Scripted)
        .Static("MakeSureCanSaveToPath", &MakeSureCanSaveToPath, Scripted)
        .Static(
            "SetNoBackupFlag", [](std::string_view /*path*/) {}, Scripted)
        .Static("WriteUserDataFile", &WriteUserDataFile, Scripted)
        .Static("ReadUserDataFile", &ReadUserDataFile, Scripted)
        .Static("DeleteUserDataFile", &DeleteUserDataFile, Scripted)
        .Static("GetKey", &GetKey, Scripted)
        .Static(
            "HasKey", [](Key key) { return Preferences::Has(GetKey(key)); }, Scripted)
        .Static(
            "GetInt", [](Key key) { return Preferences::GetInt(GetKey(key)); }, Scripted)
        .Static(
            "SetInt", [](Key key, int value) { Preferences::SetInt(GetKey(key), value); }, Scripted)
        .Static(
            "GetString", [](Key key) { return Preferences::GetString(GetKey(key)); }, Scripted)
        .Static(
            "SetString", [](Key key, std::string_view value) { Preferences::SetString(GetKey(key), value); }, Scripted)
        .Static(
            "RemoveData", [](Key key) { Preferences::Delete(GetKey(key)); }, Scripted)
        .Static("SetAppPersistData", &SetAppPersistData, Scripted)
        .Static("GetAppPersistData", &GetAppPersistData, Scripted)
        .Static("DeleteAppPersistData", &DeleteAppPersistData, Scripted)
        .StaticProperty("SystemConfig", &SystemConfig, Scripted)
        .Static("GetSystemConfig", &GetSystemConfig, Scripted)
        .Static("SetSystemConfig", &SetSystemConfig, Scripted)
        .Static("DownloadFile", &DownloadFile, Scripted);
}

std::string Util::GetFileText(const std::string& path) {
    // A missing file and an empty one look alike here; ReadUserDataFile tells them apart.
    return FileExists(path) ? DecodeFileText(ReadFile(path), Encoding::Utf8) : "";
}

void Util::SetFileText(const std::string& path, std::string_view content) {
    // An empty path is passed over without an error.
    if (!path.empty()) WriteFileAtomically(path, content);
}

std::string Util::GetFileName(std::string_view path) {
    // Elsewhere a backslash is an ordinary character of a file name, so it separates only on
    // Windows.
    const char* separators = Environment::Get().platform == Platform::Windows ? "/\\" : "/";
    // With no separator npos + 1 wraps to 0 and the whole text is the name. A path that ends in a
    // separator gives an empty name.
    return std::string(path.substr(path.find_last_of(separators) + 1));
}

std::optional<std::vector<std::string>> Util::SearchFilesInDir(const std::string& folder, std::string_view pattern) {
    // No folder gives nullopt, whereas a folder without a match gives an empty list.
    if (!FolderExists(folder)) return std::nullopt;
    return FindFiles(folder, pattern, SearchDepth::AllFolders);
}

void Util::MakeSureCanSaveToPath(const std::string& path) {
    if (FileExists(path)) {
        // The old file is gone from here on, before anything new is written, so this must not be
        // called for a file that is still needed. Its folder plainly exists and needs no making.
        std::filesystem::remove(path);
    } else {
        MakeParentFolders(path);
    }
}

void Util::WriteUserDataFile(std::string_view path, std::string_view data) {
    WriteFileAtomically(UserDataPath(path), data);
}

std::optional<std::string> Util::ReadUserDataFile(std::string_view path) {
    const std::string file = UserDataPath(path);
    // Checked here because GetFileText would turn a missing file into an empty text.
    return FileExists(file) ? std::optional(GetFileText(file)) : std::nullopt;
}

void Util::DeleteUserDataFile(std::string_view path) {
    if (const std::string file = UserDataPath(path); FileExists(file)) std::filesystem::remove(file);
}

std::string Util::GetKey(std::string_view key) {
    // The user is read on every call, so the same key leads to another entry once the user
    // changes. With the prefix "app_" and the user "7", "volume" becomes "app_7_volume".
    return StringConcat(AppConst::AppPrefix(), AppConst::UserId, "_", key);
}

bool Util::SetAppPersistData(const std::string& key, std::string_view value, const std::string& extra) {
    // An unchanged value skips the save, so repeated calls cost just a read. The result is true
    // either way.
    if (Preferences::GetString(extra + key) != value) {
        Preferences::SetString(extra + key, value);
        Preferences::Save();
    }
    return true;
}

std::optional<std::string> Util::GetAppPersistData(const std::string& key, const std::string& extra) {
    // Asking first keeps a stored empty text apart from a key that was never set.
    return Preferences::Has(extra + key) ? std::optional(Preferences::GetString(extra + key)) : std::nullopt;
}

void Util::DeleteAppPersistData(const std::string& key, const std::string& extra) {
    Preferences::Delete(extra + key);
}

const std::shared_ptr<SimpleGameConfig>& Util::SystemConfig() {
    // Game code and scripts share this one object, so a value set by either is seen by the other
    // at once.
    return Service<SettingsFile>().config;
}

std::string Util::GetSystemConfig(std::string_view key) {
    return (*SystemConfig())[key];
}

void Util::SetSystemConfig(std::string_view key, std::string_view value) {
    SystemConfig()->SetValue(key, value);
    // Saves on every call. To change many values, set them on SystemConfig() and save once.
    SystemConfig()->Save();
}

void Util::DownloadFile(std::string url, std::string savePath, Function callback) {
    ResourceManager* assets = LuaHelper::GetResManager();
    // Thrown before the routine exists, so in this case the callback is never called.
    if (!assets) throw Error("Nothing can be downloaded before the framework has started");
    assets->StartRoutine(Download(std::move(url), std::move(savePath), std::move(callback)));
}

}  // namespace noxa
