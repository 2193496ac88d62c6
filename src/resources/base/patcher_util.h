#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/json.h"
#include "engine/core/task.h"
#include "engine/os/environment.h"
#include "engine/os/paths.h"
#include "resources/base/list_extensions.h"
#include "resources/base/path_sets.h"

namespace noxa {

class GP_FileListItem;
class Value;

/// One line of a folder listing. A symbolic link counts as a file, whatever it points to.
struct FileSystemEntry {
    std::string Name() const;
    bool Exists() const;
    /// Throws for a folder that is not empty.
    void Delete() const;

    std::string FullName;
    bool IsDirectory = false;
};

/// The patcher's helpers. Any thread may call them, and the file system's errors are thrown unless a comment says
/// otherwise.
struct GP_Util : PatchNames, ListExtensions {
    using Texts = std::vector<std::string>;

    // The loader's and the updater's path sets.

    static constexpr const char* OldConfigini = "game/config.ini";
    /// The script folder and package of the device's word size, and those of the other.
    static std::string LuaFolderName();
    static std::string LuaPackageName() { return LuaFolderName() + ".pak"; }
    static std::string LuaIngoreName();
    static std::string LuaIngoreFileName() { return LuaIngoreName() + ".pak"; }

    struct CachePaths : PathSet {
        explicit CachePaths(std::string basePath);

        std::string LuaPackagePath;
        std::string CfgDBFilePath;
        std::string LuaFolderPath;
        std::string GameFolderPath;
        std::string ConfigFolderPath;
    };

    /// The real installed package, also in simulate mode.
    static const PathSet& Local();
    static const CachePaths& Cache();
    static const std::string& StreamingAssetsPath() { return Local().BasePath; }
    static const std::string& PersistentDataPath() { return Cache().BasePath; }
    static std::string TemporaryCachePath();
    /// Where downloads wait until they are applied.
    static std::string PersistentCachePath() { return PersistentDataPath() + "/DCache"; }

    // Paths.

    /// Joins paths or URLs without normalising them. A rooted part starts the path anew.
    template <class... Parts>
    static std::string CombinePath(const Parts&... parts) {
        std::string path;
        ((path = JoinPath(path, parts)), ...);
        return ToEnginePath(std::move(path));
    }
    /// Forward slashes throughout, but backslashes for a network share.
    static std::string ToEnginePath(std::string path);
    static std::string GetFullPath(std::string_view path);
    /// `path` without the leading `parent`; a path outside it only loses its leading slash.
    static std::string GetRaletivePath(std::string_view path, std::string_view parent);
    static std::string ExchangeDirectoryPath(std::string_view filePath, std::string_view sourceFolder,
                                             std::string_view targetFolder);
    /// Empty for no item, and for one without a path.
    static std::string GetDownloadCachePath(const GP_FileListItem* item);
    static std::string GetGameCachePath(std::string_view ralePath);
    static std::string GetGameCacheOrLocalPath(std::string_view ralePath);

    // Files and folders. An empty path names nothing.

    static void EnsureDirectoryExist(const std::string& path);
    static void AutoCreateFolder(const std::string& filePath);
    static bool FileOrDirectoryExist(const std::string& path);
    /// None if there is no such file.
    static std::optional<int64_t> FileLength(const std::string& path);
    /// False only for an empty path: a missing file is as good as deleted.
    static bool DeleteFile(const std::string& path);
    static bool DeleteFile(std::string_view folder, std::string_view ralePath);
    static void DeleteDirectory(const std::string& path);
    static Task<> DeleteDirectoryAsync(std::string path);
    /// Leaves an empty folder at `path`.
    static void ReCreateDirectory(const std::string& path);
    /// Deletes what it can, read-only or not, and logs the rest. Files that end with "exe0.log" are spared.
    static void DeleteFileOrDirectory(const std::string& path, bool includeSelf);
    /// Deletes the folders that hold nothing but ".meta" files, each with the ".meta" file beside it.
    static void DeleteEmptyDirectory(const std::string& path, bool includeSelf);
    static void SetSingleReadOnly(const FileSystemEntry& entry, bool beReadOnly);
    static void SetNoBackupFlag(std::string_view /*path*/) {}
    /// A missing source is only logged.
    static void CopyFile(const std::string& source, const std::string& target);
    static void CopyDirectory(const std::string& source, const std::string& target);
    /// Appends to `list` in pre-order, a folder's files before its sub-folders. Links are not followed.
    static std::vector<FileSystemEntry> RecurseDirectory(const std::string& path, bool includeSelf, bool needRecursive,
                                                         bool includeDirectory = true,
                                                         std::vector<FileSystemEntry> list = {});
    /// The absolute paths of the files whose names match a pattern with * and ?, and that `filter` accepts, appended
    /// to `list`. A missing folder has none.
    static Texts GetFiles(const std::string& path, const std::string& pattern, SearchDepth depth, Texts list = {},
                          const std::function<bool(const std::string&)>& filter = {});
    static Texts RecurseDirectoryPaths(const std::string& path, const std::string& pattern, SearchDepth depth) {
        return GetFiles(path, pattern, depth);
    }

    // Checksums. Hexadecimal text is lower-case.

    static uint32_t CRC32(const std::string& filePath);
    /// From the stream's position to its end.
    static uint32_t CRC32(std::istream& stream);
    static uint32_t CRC32(ByteSpan bytes);
    static std::string GetFileMD5(const std::string& filePath);
    /// Of the whole stream, whose position is kept.
    static std::string GetStreamMD5(std::istream& stream);
    /// An empty `expected` passes, even for a missing file.
    static bool CheckFileMD5(const std::string& filePath, std::string_view expected);
    static std::string BytesToHex(ByteSpan bytes) { return ToHex(bytes); }
    static std::string ToHashcode(ByteSpan bytes, size_t startIndex, size_t length);
    /// The bytes of a hexadecimal text; a `length` of -1 is the text's own.
    static Bytes GetHashCodeBytes(std::string_view text, size_t startIndex = 0, int length = -1);

    // Little-endian bytes, and texts of one byte a character. A range outside the bytes throws.

    static Bytes GetBytes(int64_t number);
    static Bytes GetBytes(int32_t number);
    /// None if a character is above 255.
    static std::optional<Bytes> GetBytes(std::string_view text);
    static int32_t ToInt(ByteSpan bytes, size_t startIndex);
    static uint16_t ToUInt16(ByteSpan bytes, size_t startIndex);
    static uint8_t ToUInt8(ByteSpan bytes, size_t startIndex);
    static std::string ToString(ByteSpan bytes, size_t startIndex, size_t length);
    /// The position of the first difference, counted from 1; 0 if there is none.
    static int Compare(ByteSpan a, size_t startA, ByteSpan b, size_t startB, size_t length);
    static int Compare(ByteSpan bytes, size_t startBytes, std::string_view text, size_t startText, size_t length);

    // Versions, sizes and texts.

    /// Positive when `second` is newer. More parts always win, so 1.1.5 is newer than 1.2.
    static int CompareVersion(std::string_view first, std::string_view second);
    /// "1.50KB".
    static std::string FormatSize(int64_t size);
    /// "0.50MB/1.20MB", in the unit that suits the total.
    static std::string FormatSize(int64_t current, int64_t total);
    template <class... Parts>
    static std::string StringConcat(const Parts&... parts) {
        std::string text;
        (text.append(parts), ...);
        return text;
    }
    /// Separators at the two ends are dropped, and empty parts between others are kept.
    static Texts StringSplit(std::string_view text, char separator);
    /// The host of a URL.
    static std::string GetUrlRoot(std::string_view url);
    /// Both are false if either text is empty.
    static bool StartsWith(std::string_view text, std::string_view prefix);
    static bool EndsWith(std::string_view text, std::string_view suffix);
    /// Reports each row with its index. Blank lines are no rows.
    static void ParseCSV(std::string_view content, const std::function<void(int, const Texts&)>& callBack);
    /// The field from `start` to `end` inclusive, without its quoting.
    static std::string ParseSingleField(std::string_view content, int start, int end);

    // JSON.

    /// The texts of a switch in the version file.
    static constexpr const char* JsonTrue = "True";
    static constexpr const char* JsonFalse = "False";

    /// Hands a text's JSON object to `read`. A fault of either is written to the patcher log and thrown.
    static void DecodeJson(std::string_view text, const std::function<void(const Json&)>& read);
    /// The same into the stored members of a record, given as `ViewOf(record)`.
    static void DecodeJson(std::string_view text, const Value& record);
    /// A record's stored members, without those that are 0, false or null.
    static std::string EncodeJson(const Value& record, bool indented);
    /// An object of such members as are not 0, false or null.
    static Json JsonRecord(Json::Members members);
    static constexpr int kJsonIndent = 2;

    // Errors, retries and commands.

    /// An error's full text, with the status of a failed transfer in front.
    static std::string GetMessage(const std::exception_ptr& error);
    static std::string GetMessage(const std::exception& error);
    /// Of the first inner error only.
    static std::string GetMessage(const AggregateError& errors);
    /// Runs `action` until it succeeds, awaiting `onException` after each failure. Only the latter can fail it.
    static Task<> TryUntilSuccess(std::function<Task<>()> action,
                                  std::function<Task<>(std::exception_ptr)> onException);
    /// Runs a program without a shell and waits for it. True if it succeeded and wrote no error text; every failure
    /// is logged, and nothing is thrown.
    static bool RunCmd(const std::string& fileName, std::string_view args, const std::string& dir = {},
                       bool noWindows = true);

    // FTP, as "anonymous" with the setting "LogUploadPassword". These block, log their failure and throw nothing.

    static bool FTP_ListDirectory(const std::string& uri, Texts& names);
    static bool FTP_MakeDirectory(const std::string& uri, const std::string& folderName);
    static bool FTP_UploadFile(const std::string& uri, ByteSpan bytes);
    static bool FTP_EnsureDirectoryExisted(const std::string& uri, const std::string& folderName);

    // The device.

    /// The code of the device's language if it is offered, else `defaultCode`.
    static std::string GetDefaultLangsCode(const Texts& offered, const std::string& defaultCode);
    static bool isKoreaChannel(int channelId);
    static Platform RealPlatform() { return Environment::Get().platform; }
    static Platform VirtualPlatform() { return RealPlatform(); }
    /// The last part of the application's identifier.
    static std::string IdentifierName();
};

}  // namespace noxa
