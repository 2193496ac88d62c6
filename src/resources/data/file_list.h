#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/ordered_map.h"
#include "resources/data/base_file.h"
#include "resources/data/file_hashes.h"

namespace noxa {

/// One file of a content version. Any thread may read and change its flags.
class GP_FileListItem {
public:
    enum Flag : int32_t {
        kExisted = 0x01,         ///< It is on the device.
        kCompressed = 0x04,      ///< It is stored as an LZMA container.
        kForRuntime = 0x08,      ///< The running game reads it, so it may be downloaded in the background.
        kForUpdate = 0x10,       ///< It takes part in resource updates.
        kInBaseResource = 0x20,  ///< The launcher waits for it.
        kInPackage = 0x40,       ///< It ships in the installed package.
    };

    static bool RBytes(int32_t n, int32_t mask) { return (n & mask) != 0; }
    static void WBytes(bool set, std::atomic<int32_t>& n, int32_t mask) { set ? n |= mask : n &= ~mask; }

    GP_FileListItem() = default;
    /// `inPackage` sets `Existed`, not `InPackage`.
    GP_FileListItem(std::string ralePath, std::string version, int priority, bool inPackage, bool inBaseResource,
                    bool compressed, bool forRuntime, bool forUpdate);

    /// Without the length, the CRC and `InPackage`.
    std::shared_ptr<GP_FileListItem> Clone() const;
    /// Whether `other` is there, with the same length and CRC.
    bool SameContent(const GP_FileListItem* other) const { return other && other->L == L && other->C == C; }
    /// The id in a bundle file's name; -1 for another file.
    int GetBundleId() const;

    bool Existed() const { return RBytes(S, kExisted); }
    bool Compressed() const { return RBytes(S, kCompressed); }
    bool ForRuntime() const { return RBytes(S, kForRuntime); }
    bool ForUpdate() const { return RBytes(S, kForUpdate); }
    bool InBaseResource() const { return RBytes(S, kInBaseResource); }
    bool InPackage() const { return RBytes(S, kInPackage); }
    void SetExisted(bool on) { WBytes(on, S, kExisted); }
    void SetCompressed(bool on) { WBytes(on, S, kCompressed); }
    void SetForRuntime(bool on) { WBytes(on, S, kForRuntime); }
    void SetForUpdate(bool on) { WBytes(on, S, kForUpdate); }
    void SetInBaseResource(bool on) { WBytes(on, S, kInBaseResource); }
    void SetInPackage(bool on) { WBytes(on, S, kInPackage); }

    const std::string& RalePath() const { return R; }
    const std::string& Version() const { return V; }
    uint32_t CRC() const { return C; }
    uint32_t Length() const { return L; }
    int Priority() const { return P; }
    /// Keeps the low 16 bits.
    void SetPriority(int priority) { P = static_cast<uint16_t>(priority); }

    std::atomic<int32_t> S = 0;  ///< The flags.
    uint16_t P = 0;              ///< The download priority; the smallest comes first.
    uint32_t L = 0;              ///< The length as stored.
    uint32_t C = 0;              ///< The CRC-32 of the decoded content.
    std::string V;               ///< The version that last changed it, which is its folder on the server.
    std::string R;               ///< The relative path, with "/".
    /// What a mirror must serve for it: hexadecimal digits from the version's signed hash list, empty if that does
    /// not list it. Not part of the file; set before the item is shared, and read-only afterwards.
    std::string Sha256;
};

/// "filelist.json", which is binary despite its name; docs/resources.md gives the format.
///
/// A load fails, and leaves the list as it was, for a record that is cut off, a path that is listed twice, and a
/// path or a version that could lead out of its folder. A download is taken only with the publisher's signature, and
/// with the version's signed hash list from the same mirror, which gives each item its `Sha256`.
class GP_FileListHandle final : public GP_BaseFile {
public:
    using Items = OrderedMap<std::string, std::shared_ptr<GP_FileListItem>>;

    explicit GP_FileListHandle(bool editorMode = false) : EditorMode(editorMode) {}
    GP_FileListHandle(const std::string& path, bool editorMode);

    EnumDataType DataType() const override { return EditorMode ? EnumDataType::String : EnumDataType::Bytes; }
    bool LoadFromBytes(ByteSpan bytes) override;
    /// Throws for a path or a version of more than 255 bytes.
    Bytes SaveToBytes() override;
    /// The JSON form. Its entries are added or replaced, and the others stay.
    bool LoadFromString(std::string_view text) override;
    std::string SaveToString() override;

    /// Null if there is none.
    std::shared_ptr<GP_FileListItem> Find(std::string_view ralePath) const;

    /// Saves the list by patching only the flag bytes of `ContentBytes`. Any thread may call it while no entry is
    /// being added or removed.
    void UpdateStateAndSave();
    /// Replaces the entries and the record form. While the background download saves the list from its thread, this
    /// is the only way to change which entries it holds.
    void Assign(Items content, Bytes contentBytes, std::optional<FileHashes> hashes = {});

    /// Gives each item its hash from the list, by its path on a mirror, and keeps the list to save it with this one.
    void AttachHashes(FileHashes hashes);
    /// Loads the signed hash list beside `listPath` and attaches it; without a usable one, items keep no hash, and
    /// the answer is false.
    bool AttachHashesBeside(const std::string& listPath);
    /// Saves the list and, beside it, the hash list that it came with.
    void SaveWithHashes(const std::string& path);

    /// By relative path, in the order of the file.
    Items Content;
    /// Selects the JSON form, which serves the content tools.
    bool EditorMode;
    /// The record form as it was last read or written.
    Bytes ContentBytes;

    /// The signed hash list of the version, if it came with one.
    std::optional<FileHashes> Hashes;

protected:
    Task<> CheckDownload(std::string url, Bytes content) override;
    void AcceptDownload() override;

private:
    Bytes Encode() const;
    /// False if `ContentBytes` no longer holds the records of `Content`.
    bool PatchFlags();

    std::mutex m_BytesMutex;
    std::optional<FileHashes> m_DownloadedHashes;
};

}  // namespace noxa
