#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/bytes.h"

namespace noxa {

class FileStream;
class SceneObject;
class Transform;

/// Helpers for the tools that bake streamed scenes. A symbolic link counts as a file, and is never followed.
struct DS_Util {
    using Path = std::filesystem::path;

    static constexpr std::string_view BundleVariant = "assetbundle";
    static std::string_view DefaultVariant() { return BundleVariant; }

    /// Adds a file, or all that lies below a folder; a folder comes before its contents.
    static std::vector<Path> RecursiveDirectory(const Path& path, std::vector<Path> list = {});
    /// Read-only entries go too.
    static void DeleteFileOrDirectory(const Path& path, bool includeSelf);
    /// A folder always becomes writable.
    static void SetSingleReadOnly(const Path& entry, bool readOnly);
    static void SetReadOnly(const Path& path, bool readOnly);
    static void EnsureDirectoryExist(const Path& folder);
    static void RecreateDirectory(const Path& folder);
    /// The full path, relative to the current folder if it lies there, with "/" throughout.
    static std::string PathToEngine(std::string_view path);

    /// The names between `root` (or the top) and `transform`, joined by "/".
    static std::string GetRelativePath(const Transform* root, const Transform* transform, bool includeSelf, bool includeRoot);
    static std::string GetRelativePath(const SceneObject* root, const SceneObject* object, bool includeSelf, bool includeRoot);
    static Transform& GetRoot(Transform& transform);

    /// In lower-case hexadecimal. A missing file gives the empty text.
    static std::string GetFileMD5(const Path& file);
    /// Of the whole stream, whose position stays.
    static std::string GetStreamMD5(FileStream& stream);
    static std::string GetStringMD5(std::string_view text);
    static std::string BytesToHex(ByteSpan bytes) { return ToHex(bytes); }
};

}  // namespace noxa
