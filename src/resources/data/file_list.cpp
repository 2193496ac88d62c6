/*
 * Holds the list of a version's files and converts it between packed binary records, a JSON form
 * and items in memory. Loads build a separate set of items first and touch the list only when the
 * whole input has parsed. UpdateStateAndSave writes the flags into the stored record bytes, and
 * encodes afresh when those no longer match the items. For a download, CheckDownload parks the
 * hash list that AcceptDownload later attaches to the items. The mutex keeps a save apart from a
 * replacement of the entries through Assign.
 */
#include "resources/data/file_list.h"

#include <charconv>

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "resources/base/patcher_util.h"
#include "resources/data/update_signature.h"

namespace noxa {
namespace {

// Two length bytes, one byte of flags, two of priority, and four each of length and CRC: 1 + 1 + 1
// + 2 + 4 + 4 = 13. ReadRecord, WriteRecord and PatchFlags must agree on this layout.
constexpr size_t kRecordHeadSize = 13;
constexpr size_t kFlagsOffset = 2;

/// Paths and versions come from the content server, and end up in paths that are written and deleted.
void RequireContained(const std::string& path) {
    const std::string slashed = text::Replace(path, "\\", "/");
    const bool rooted = slashed.starts_with('/') || (slashed.size() >= 2 && slashed[1] == ':');
    // The added slashes let one search find ".." at the start, in the middle and at the end:
    // "a/.." is searched as "/a/../", while "a..b" passes. A NUL is refused because C file
    // functions would end the path there.
    if (rooted || text::Contains("/" + slashed + "/", "/../") || path.find('\0') != std::string::npos) {
        throw Error(Format("The file list names an unsafe path: \"{0}\"", path.c_str()));
    }
}

std::shared_ptr<GP_FileListItem> ReadRecord(ByteReader& reader) {
    auto item = std::make_shared<GP_FileListItem>();
    const auto versionLength = reader.Read<uint8_t>();
    const auto pathLength = reader.Read<uint8_t>();
    item->S = reader.Read<uint8_t>();
    item->P = reader.Read<uint16_t>();
    item->L = reader.Read<uint32_t>();
    item->C = reader.Read<uint32_t>();
    item->V = reader.ReadText(versionLength);
    item->R = reader.ReadText(pathLength);
    RequireContained(item->V);
    RequireContained(item->R);
    return item;
}

void WriteRecord(ByteWriter& writer, const GP_FileListItem& item) {
    // Each length is stored in one byte, so 256 would be written as 0 and shift the reading of
    // everything after it.
    if (item.V.size() > UINT8_MAX || item.R.size() > UINT8_MAX) {
        throw Error(Format("The path or the version of {0} is too long for the file list", item.R));
    }
    writer.Write(static_cast<uint8_t>(item.V.size()));
    writer.Write(static_cast<uint8_t>(item.R.size()));
    writer.Write(static_cast<uint8_t>(item.S));
    writer.Write(item.P);
    writer.Write(item.L);
    writer.Write(item.C);
    writer.WriteText(item.V);
    writer.WriteText(item.R);
}

std::shared_ptr<GP_FileListItem> ItemFromJson(const Json& object) {
    const auto number = [&](const char* key) { return object[key].IsNull() ? 0 : object[key].AsInteger(); };
    const auto path = [&](const char* key) { return object[key].IsNull() ? std::string() : object[key].AsString(); };
    auto item = std::make_shared<GP_FileListItem>();
    item->S = static_cast<int32_t>(number("S"));
    item->P = static_cast<uint16_t>(number("P"));
    item->L = static_cast<uint32_t>(number("L"));
    item->C = static_cast<uint32_t>(number("C"));
    item->V = path("V");
    item->R = path("R");
    RequireContained(item->V);
    RequireContained(item->R);
    return item;
}

Json ItemToJson(const GP_FileListItem& item) {
    const auto path = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
    return GP_Util::JsonRecord(
        {{"S", item.S.load()}, {"P", item.P}, {"L", item.L}, {"C", item.C}, {"V", path(item.V)}, {"R", path(item.R)}});
}

}  // namespace

GP_FileListItem::GP_FileListItem(std::string ralePath, std::string version, int priority, bool inPackage,
                                 bool inBaseResource, bool compressed, bool forRuntime, bool forUpdate)
    : V(std::move(version)), R(std::move(ralePath)) {
    SetPriority(priority);
    SetExisted(inPackage);
    SetInBaseResource(inBaseResource);
    SetCompressed(compressed);
    SetForRuntime(forRuntime);
    SetForUpdate(forUpdate);
}

std::shared_ptr<GP_FileListItem> GP_FileListItem::Clone() const {
    // Existed is passed as inPackage, since the constructor turns that argument into the Existed
    // flag. Sha256 is not copied either.
    return std::make_shared<GP_FileListItem>(R, V, P, Existed(), InBaseResource(), Compressed(), ForRuntime(),
                                             ForUpdate());
}

int GP_FileListItem::GetBundleId() const {
    const size_t dot = R.find('.');
    // The id is the four hexadecimal digits before the first dot: "001a" gives 26. With a dot
    // before offset 4, end - 4 would point in front of the string.
    if (!R.starts_with(PatchNames::ABFolderName) || dot == std::string::npos || dot < 4) return -1;
    int id = -1;
    const char* end = R.data() + dot;
    // from_chars stops at the first character that is no digit, so "00g1" does not reach the end
    // and gives -1.
    return std::from_chars(end - 4, end, id, 16).ptr == end ? id : -1;
}

GP_FileListHandle::GP_FileListHandle(const std::string& path, bool editorMode) : EditorMode(editorMode) {
    LoadFromFile(path);
}

bool GP_FileListHandle::LoadFromBytes(ByteSpan bytes) {
    Items items;
    for (ByteReader reader(bytes); !reader.AtEnd();) {
        const auto item = ReadRecord(reader);
        if (!items.try_emplace(item->R, item).second) throw Error(Format("The file list names {0} twice", item->R));
    }
    const std::lock_guard lock(m_BytesMutex);
    Content = std::move(items);
    ContentBytes = Bytes(bytes.begin(), bytes.end());
    return true;
}

Bytes GP_FileListHandle::SaveToBytes() {
    const std::lock_guard lock(m_BytesMutex);
    return ContentBytes = Encode();
}

bool GP_FileListHandle::LoadFromString(std::string_view text) {
    Items items;
    GP_Util::DecodeJson(text, [&](const Json& object) {
        for (const auto& [path, item] : object.GetMembers()) items[path] = ItemFromJson(item);
    });
    for (const auto& [path, item] : items) Content[path] = item;
    return true;
}

std::string GP_FileListHandle::SaveToString() {
    Json::Members members;
    for (const auto& [path, item] : Content) members.emplace_back(path, ItemToJson(*item));
    return Json::MakeObject(std::move(members)).Dump(GP_Util::kJsonIndent);
}

std::shared_ptr<GP_FileListItem> GP_FileListHandle::Find(std::string_view ralePath) const {
    const auto found = Content.find(ralePath);
    return found == Content.end() ? nullptr : found->second;
}

void GP_FileListHandle::UpdateStateAndSave() {
    const std::lock_guard lock(m_BytesMutex);
    if (SavePath().empty()) throw Error("The file list has no save path");
    // PatchFlags may have changed some flag bytes before it gives up, which does not matter, as
    // Encode replaces the whole buffer.
    if (!PatchFlags()) ContentBytes = Encode();
    // Written under the lock, so that of two saving threads the slower one cannot put older bytes
    // over newer ones.
    WriteFileAtomically(SavePath(), ContentBytes);
}

void GP_FileListHandle::Assign(Items content, Bytes contentBytes, std::optional<FileHashes> hashes) {
    const std::lock_guard lock(m_BytesMutex);
    Content = std::move(content);
    ContentBytes = std::move(contentBytes);
    Hashes = std::move(hashes);
}

void GP_FileListHandle::AttachHashes(FileHashes hashes) {
    // Version "1.2" and path "a/b" are looked up as "1.2/a/b". This must precede the move below,
    // and an unlisted file gets an empty hash in place of an earlier one.
    for (const auto& [path, item] : Content) item->Sha256 = hashes.Find(item->V + "/" + item->R);
    Hashes = std::move(hashes);
}

bool GP_FileListHandle::AttachHashesBeside(const std::string& listPath) {
    auto hashes = FileHashes::LoadBeside(listPath);
    if (hashes) AttachHashes(std::move(*hashes));
    // Moving the value out leaves the optional engaged, so this still tells whether a list was
    // loaded.
    return hashes.has_value();
}

void GP_FileListHandle::SaveWithHashes(const std::string& path) {
    // The hashes first: a list is only fetched from with the hashes of its own version.
    if (Hashes) Hashes->SaveBeside(path);
    SaveToFile(path);
}

Task<> GP_FileListHandle::CheckDownload(std::string url, Bytes content) {
    co_await UpdateSignature::CheckRemote(url, std::move(content));
    m_DownloadedHashes = co_await FileHashes::Download(std::move(url));
}

void GP_FileListHandle::AcceptDownload() {
    // Needs a completed CheckDownload, which fills the optional, and the downloaded items already
    // in Content, since AttachHashes walks those.
    AttachHashes(*std::exchange(m_DownloadedHashes, std::nullopt));
}

Bytes GP_FileListHandle::Encode() const {
    ByteWriter writer;
    for (const auto& [path, item] : Content) WriteRecord(writer, *item);
    return writer.Take();
}

bool GP_FileListHandle::PatchFlags() {
    size_t position = 0;
    for (const auto& [path, item] : Content) {
        // With a version of 3 bytes and a path of 10, the record at 0 has its path at 0 + 13 + 3 =
        // 16, and the next record starts at 26.
        const size_t pathStart = position + kRecordHeadSize + item->V.size();
        // The size test keeps substr from throwing, and also puts the flag byte written below
        // inside the buffer.
        if (pathStart > ContentBytes.size() || !AsText(ContentBytes).substr(pathStart).starts_with(item->R)) return false;
        ContentBytes[position + kFlagsOffset] = static_cast<uint8_t>(item->S);
        position = pathStart + item->R.size();
    }
    // Bytes left over belong to records that Content no longer holds.
    return position == ContentBytes.size();
}

}  // namespace noxa
