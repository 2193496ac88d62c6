#include "resources/base/patcher_util.h"

#include <filesystem>
#include <ranges>

#include "engine/core/log.h"
#include "engine/os/files.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

/// With a slash at its end, a link's path would name the folder that it points to.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

fs::file_status OwnStatus(const std::string& path) {
    std::error_code ignored;
    return fs::symlink_status(WithoutTrailingSlashes(path), ignored);
}

struct FolderContent {
    explicit FolderContent(const std::string& folder) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            (entry.is_directory() && !entry.is_symlink() ? folders : files).push_back(entry.path().string());
        }
        std::ranges::sort(files);
        std::ranges::sort(folders);
    }

    std::vector<std::string> files;
    std::vector<std::string> folders;
};

void ListFolder(const std::string& folder, bool includeSelf, bool recursive, bool includeFolders,
                std::vector<FileSystemEntry>& list) {
    if (includeSelf) list.push_back({folder, true});
    const FolderContent content(folder);
    for (const std::string& file : content.files) list.push_back({file, false});
    if (!recursive) return;
    for (const std::string& inner : content.folders) ListFolder(inner, includeFolders, true, includeFolders, list);
}

void DeleteTreeInParallel(const std::string& folder) {
    const FolderContent content(folder);
    ParallelFor(content.files.size(), [&](size_t i) { fs::remove(content.files[i]); });
    for (const std::string& inner : content.folders) DeleteTreeInParallel(inner);
    fs::remove(folder);
}

}  // namespace

std::string FileSystemEntry::Name() const { return fs::path(FullName).filename().string(); }
bool FileSystemEntry::Exists() const { return fs::exists(OwnStatus(FullName)); }
void FileSystemEntry::Delete() const { fs::remove(FullName); }

void GP_Util::EnsureDirectoryExist(const std::string& path) {
    if (!path.empty() && !FolderExists(path)) fs::create_directories(path);
}

void GP_Util::AutoCreateFolder(const std::string& filePath) {
    if (!filePath.empty()) MakeParentFolders(filePath);
}

bool GP_Util::FileOrDirectoryExist(const std::string& path) { return FileExists(path) || FolderExists(path); }

std::optional<int64_t> GP_Util::FileLength(const std::string& path) {
    std::error_code error;
    const auto length = fs::file_size(path, error);
    return error ? std::nullopt : std::optional(static_cast<int64_t>(length));
}

bool GP_Util::DeleteFile(const std::string& path) {
    if (path.empty()) return false;
    if (const auto status = OwnStatus(path); fs::exists(status) && !fs::is_directory(status)) fs::remove(path);
    return true;
}

bool GP_Util::DeleteFile(std::string_view folder, std::string_view ralePath) {
    return DeleteFile(CombinePath(folder, ralePath));
}

void GP_Util::DeleteDirectory(const std::string& path) {
    if (FolderExists(path)) fs::remove_all(WithoutTrailingSlashes(path));
}

Task<> GP_Util::DeleteDirectoryAsync(std::string path) {
    if (!FolderExists(path)) return {};
    return RunOnPool([folder = WithoutTrailingSlashes(std::move(path))] {
        if (fs::is_symlink(folder)) {
            fs::remove(folder);
        } else {
            DeleteTreeInParallel(folder);
        }
    });
}

void GP_Util::ReCreateDirectory(const std::string& path) {
    if (FolderExists(path)) DeleteFileOrDirectory(path, false);
    EnsureDirectoryExist(path);
}

void GP_Util::DeleteFileOrDirectory(const std::string& path, bool includeSelf) {
    const auto entries = RecurseDirectory(path, includeSelf, true);
    // All of them first: nothing can be deleted from a read-only folder.
    if (!includeSelf && fs::is_directory(OwnStatus(path))) RunLogged([&] { SetSingleReadOnly({path, true}, false); });
    for (const FileSystemEntry& entry : entries) RunLogged([&] { SetSingleReadOnly(entry, false); });
    for (const FileSystemEntry& entry : entries | std::views::reverse) {
        if (!entry.FullName.ends_with("exe0.log")) RunLogged([&] { entry.Delete(); });
    }
}

void GP_Util::DeleteEmptyDirectory(const std::string& path, bool includeSelf) {
    // Backwards, a folder comes after everything in it, so one pass also takes the folders that it empties.
    const auto entries = RecurseDirectory(path, includeSelf, true);
    for (const FileSystemEntry& entry : entries | std::views::reverse) {
        if (!entry.IsDirectory) continue;
        const FolderContent content(entry.FullName);
        const auto isMeta = [](const std::string& file) { return file.ends_with(".meta"); };
        if (!content.folders.empty() || !std::ranges::all_of(content.files, isMeta)) continue;
        DeleteFileOrDirectory(entry.FullName, true);
        DeleteFileOrDirectory(entry.FullName + ".meta", true);
    }
}

void GP_Util::SetSingleReadOnly(const FileSystemEntry& entry, bool beReadOnly) {
    const auto status = OwnStatus(entry.FullName);
    if (!fs::exists(status) || fs::is_symlink(status)) return;
    if (IsReadOnly(entry.FullName) != beReadOnly) SetReadOnly(entry.FullName, beReadOnly);
}

void GP_Util::CopyFile(const std::string& source, const std::string& target) {
    if (!FileExists(source)) return Log::Error("找不到待拷贝的文件。{0}", source);
    if (source != target) CopyFileAtomically(source, target);
}

void GP_Util::CopyDirectory(const std::string& source, const std::string& target) {
    for (const std::string& file : GetFiles(source, "*", SearchDepth::AllFolders)) {
        CopyFile(file, target + "/" + GetRaletivePath(file, source));
    }
}

std::vector<FileSystemEntry> GP_Util::RecurseDirectory(const std::string& path, bool includeSelf, bool needRecursive,
                                                       bool includeDirectory, std::vector<FileSystemEntry> list) {
    const auto status = OwnStatus(path);
    if (!fs::exists(status)) return list;
    const std::string fullPath = WithoutTrailingSlashes(GetFullPath(path));
    if (fs::is_directory(status)) {
        ListFolder(fullPath, includeSelf, needRecursive, includeDirectory, list);
    } else {
        list.push_back({fullPath, false});
    }
    return list;
}

GP_Util::Texts GP_Util::GetFiles(const std::string& path, const std::string& pattern, SearchDepth depth, Texts list,
                                 const std::function<bool(const std::string&)>& filter) {
    if (path.empty()) return list;
    for (std::string& file : FindFiles(GetFullPath(path), pattern, depth)) {
        if (!filter || filter(file)) list.push_back(std::move(file));
    }
    return list;
}

}  // namespace noxa
