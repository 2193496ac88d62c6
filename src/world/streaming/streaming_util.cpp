/*
 * Gives the baking tools their file handling, scene paths and MD5 sums. RecursiveDirectory is the
 * base of the file part: changing read-only marks and deleting both work through the list it
 * returns, and deleting relies on its order. The std::filesystem calls here are the throwing kind,
 * so a failed removal or creation reaches the caller as an exception.
 */
#include "world/streaming/streaming_util.h"

#include <algorithm>

#include "engine/core/hash.h"
#include "engine/core/text.h"
#include "engine/os/file_stream.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace fs = std::filesystem;
namespace {

// The status is taken of the entry itself, so a link to a folder answers false, as does a missing
// path.
bool IsRealFolder(const fs::path& path) {
    return fs::is_directory(fs::symlink_status(path));
}

}  // namespace

std::vector<fs::path> DS_Util::RecursiveDirectory(const Path& path, std::vector<Path> list) {
    if (!IsRealFolder(path)) {
        if (fs::exists(fs::symlink_status(path))) list.push_back(path);
        return list;
    }
    std::vector<Path> entries(fs::directory_iterator(path), {});
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::ranges::sort(entries);
    list.insert(list.end(), entries.begin(), entries.end());
    // All entries of one folder come before anything deeper: a folder "a" holding "x", next to a
    // file "b", gives a, b, a/x. The starting folder itself is not listed.
    for (const Path& entry : entries) {
        if (IsRealFolder(entry)) list = RecursiveDirectory(entry, std::move(list));
    }
    return list;
}

void DS_Util::DeleteFileOrDirectory(const Path& path, bool includeSelf) {
    // All marks go first: nothing can be deleted from a folder that is read-only.
    if (IsRealFolder(path)) SetSingleReadOnly(path, false);
    SetReadOnly(path, false);
    const std::vector<Path> entries = RecursiveDirectory(path);
    // Going backwards reaches contents before their folder, which fs::remove needs, as it only
    // removes empty folders. A single file is its own only entry and goes here, whatever
    // includeSelf says; removing it again below does nothing.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) fs::remove(*entry);
    if (includeSelf) fs::remove(path);
}

void DS_Util::SetSingleReadOnly(const Path& entry, bool readOnly) {
    if (!fs::is_symlink(entry)) noxa::SetReadOnly(entry, readOnly && !IsRealFolder(entry));
}

void DS_Util::SetReadOnly(const Path& path, bool readOnly) {
    for (const Path& entry : RecursiveDirectory(path)) SetSingleReadOnly(entry, readOnly);
}

void DS_Util::EnsureDirectoryExist(const Path& folder) {
    fs::create_directories(folder);
}

void DS_Util::RecreateDirectory(const Path& folder) {
    if (FolderExists(folder)) DeleteFileOrDirectory(folder, true);
    EnsureDirectoryExist(folder);
}

std::string DS_Util::PathToEngine(std::string_view path) {
    const std::string full = AbsolutePath(text::Replace(path, "\\", "/"));
    // The empty last part adds a closing separator, so with the current folder /work/game, the
    // path /work/game2/a is not taken to lie inside it, while /work/game/data/a becomes data/a.
    const std::string current = (fs::current_path() / "").string();
    return full.starts_with(current) ? full.substr(current.size()) : full;
}

std::string DS_Util::GetRelativePath(const Transform* root, const Transform* transform, bool includeSelf, bool includeRoot) {
    std::vector<std::string> names;
    // For C below B below root A, the result is "B/C" with includeSelf, "B" without it, and
    // "A/B/C" with both flags.
    const Transform* node = includeSelf || !transform ? transform : transform->Parent();
    for (; node && node != root; node = node->Parent()) names.push_back(node->Name());
    if (includeRoot && root) names.push_back(root->Name());
    std::ranges::reverse(names);
    return text::Join(names, "/");
}

std::string DS_Util::GetRelativePath(const SceneObject* root, const SceneObject* object, bool includeSelf, bool includeRoot) {
    return GetRelativePath(root ? &root->GetTransform() : nullptr, object ? &object->GetTransform() : nullptr, includeSelf, includeRoot);
}

Transform& DS_Util::GetRoot(Transform& transform) {
    return transform.Root();
}

std::string DS_Util::GetFileMD5(const Path& file) {
    if (!FileExists(file)) return {};
    try {
        FileStream stream(file, FileStream::Mode::Read);
        return GetStreamMD5(stream);
    } catch (const std::exception& error) {
        throw Error(std::string("GetFileMD5() fail,error:") + error.what());
    }
}

std::string DS_Util::GetStreamMD5(FileStream& stream) {
    const int64_t position = stream.Position();
    Md5 hash;
    // Hashing starts at the beginning wherever the caller stood, and the saved position is put
    // back afterwards.
    stream.Seek(0);
    stream.ReadBlocks([&](ByteSpan block) { hash.Add(block); });
    stream.Seek(position);
    return ToHex(hash.Finish());
}

std::string DS_Util::GetStringMD5(std::string_view text) {
    return ToHex(Md5::Of(AsBytes(text)));
}

}  // namespace noxa
