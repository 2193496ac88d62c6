/*
 * Packs a map of files into a zip held in memory, and opens such a zip again for lookup by name
 * and reading by path. The constructor checks the CRC, opens the zip, reads the index entry and
 * then files the asset entries in two lookup tables. From then on the names, file list and tables
 * do not change and are read without a lock, while access to the shared zip handle goes through
 * the mutex. That handle reads straight from the archive's own bytes, which must outlive it.
 */
#include "engine/assets/bundle_archive.h"

#include <zip.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/json.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

constexpr const char* kIndexFile = "bundle.json";
// Read tests the size before it appends a block, so content can pass this 1 GiB by one block at
// most.
constexpr size_t kLargestEntry = size_t{1} << 30;

std::string ExtensionOf(const std::string& path) {
    return text::ToLower(std::filesystem::path(path).extension().string());
}

zip* OpenInMemory(const Bytes& bytes) {
    // The source refers to `bytes` without copying or freeing it, so the caller must keep the
    // buffer alive and in place while the archive is open.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    zip* archive = source && !bytes.empty() ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr;
    // An opened archive owns its source; a failed open leaves it with the caller.
    if (!archive) zip_source_free(source);
    return archive;
}

void AddEntry(zip* archive, const std::string& path, const Bytes& content) {
    // The content is not copied: libzip reads it during zip_close, so it must live until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        throw Error(Format("{0} cannot be packed: {1}", path, zip_strerror(archive)));
    }
    // A DOS date holds the day in bits 0 to 4, the month from bit 5 and the years since 1980 from
    // bit 9, so 0x21 is month 1, day 1, year 0. A fixed stamp keeps the time of packing out of the
    // bytes.
    constexpr zip_uint16_t kFirstDayOf1980 = 0x21;
    zip_file_set_dostime(archive, index, 0, kFirstDayOf1980, 0);
    zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 6);
}

}  // namespace

bool IsDescription(std::string_view extension) {
    return extension == ".scene" || extension == ".template" || extension == ".asset";
}

// Appends without clearing `texts`, so one list can gather several files. Object keys are passed
// over.
void CollectTexts(const Json& json, std::vector<std::string>& texts) {
    if (json.IsString()) {
        texts.push_back(json.AsString());
    } else if (json.IsArray()) {
        for (const Json& item : json.Items()) CollectTexts(item, texts);
    } else if (json.IsObject()) {
        for (const auto& [key, value] : json.GetMembers()) CollectTexts(value, texts);
    }
}

Bytes BundleArchive::Write(const std::string& name, const std::vector<std::string>& dependencies,
                           const std::map<std::string, Bytes>& files) {
    const Json needs = Json::MakeArray({dependencies.begin(), dependencies.end()});
    const Bytes index = ToBytes(Json::MakeObject({{"name", name}, {"dependencies", needs}}).Dump());

    const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> buffer(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    zip* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr);
    if (!archive) throw Error("A bundle cannot be made");
    // Closing or discarding the archive drops one reference to the source. This second one keeps
    // the buffer readable after zip_close, until `buffer` drops it.
    zip_source_keep(buffer.get());
    const ScopeExit discard([&] { zip_discard(archive); });

    AddEntry(archive, kIndexFile, index);
    for (const auto& [path, content] : files) AddEntry(archive, path, content);
    if (zip_close(archive) != 0) throw Error(Format("{0} cannot be packed: {1}", name, zip_strerror(archive)));
    // A successful zip_close has freed the archive, so the guard must find null here. After a
    // failed close the handle is still valid, and the guard discards it.
    archive = nullptr;

    zip_stat_t written;
    zip_source_stat(buffer.get(), &written);
    Bytes bytes(written.size);
    zip_source_open(buffer.get());
    zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    return bytes;
}

std::vector<std::string> BundleArchive::ReferencedBundles(const std::map<std::string, Bytes>& files) {
    std::vector<std::string> texts;
    for (const auto& [path, content] : files) {
        try {
            if (IsDescription(ExtensionOf(path))) CollectTexts(Json::Parse(AsText(content)), texts);
        } catch (const Error&) {
            // Reported, with its place, when the file is loaded.
        }
    }
    std::set<std::string> names;
    for (const std::string& reference : texts) {
        const size_t at = reference.rfind('@');
        if (at != std::string::npos) names.insert(text::ToLower(reference.substr(at + 1)));
    }
    // The texts are any strings, not just references, so what cannot be a bundle name is dropped:
    // "me@10:30" gives "10:30", which fails on the colon.
    std::erase_if(names, [](const std::string& name) {
        return name.empty() || name == kResourcesBundle ||
               name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-/") != std::string::npos;
    });
    return {names.begin(), names.end()};
}

BundleArchive::BundleArchive(Bytes bytes, uint32_t crc) : m_Bytes(std::move(bytes)), m_Zip(nullptr, zip_discard) {
    // With a `crc` of 0 nothing is hashed: `actual` is 0 too, and the comparison passes.
    if (const uint32_t actual = crc != 0 ? Crc32(m_Bytes) : 0; actual != crc) {
        throw Error(Format("The bundle's CRC is {0:x8}, not {1:x8}", actual, crc));
    }
    m_Zip.reset(OpenInMemory(m_Bytes));
    if (!m_Zip) throw Error("The file is not a bundle");

    const Json index = Json::Parse(AsText(Read(kIndexFile)));
    m_Name = text::ToLower(index["name"].AsString());
    for (const Json& dependency : index["dependencies"].Items()) m_Dependencies.push_back(dependency.AsString());
    IndexFiles();
}

void BundleArchive::IndexFiles() {
    for (zip_int64_t i = 0; i < zip_get_num_entries(m_Zip.get(), 0); ++i) {
        const char* entry = zip_get_name(m_Zip.get(), i, 0);
        const std::string path = entry ? entry : "";
        const std::string extension = ExtensionOf(path);
        // "Trees/Oak.fbx" gets the name "Trees/Oak" and is found under "trees/oak" and "oak";
        // "Trees/Oak.png" would join it under both keys.
        const std::string name = extension.empty() ? path : path.substr(0, path.rfind('.'));
        // "oak.png.json" has the name "oak.png", so beside an entry "oak.png" it is import
        // settings and is left out. A "data.json" without an entry "data" stays an asset.
        if (path.empty() || path == kIndexFile || (extension == ".json" && Has(name))) continue;

        const std::string key = text::ToLower(name);
        // The current size is the index that the file gets below, so both tables are filled before
        // it is added.
        m_ByName[key].push_back(m_Files.size());
        m_ByShortName[key.substr(key.rfind('/') + 1)].push_back(m_Files.size());
        m_Files.push_back({path, name, extension});
    }
}

std::vector<size_t> BundleArchive::Find(std::string_view name) const {
    const std::string key = text::ToLower(name);
    // Short names count only when no full name matches: with "oak.png" and "trees/oak.fbx", "oak"
    // finds just the first.
    for (const auto* index : {&m_ByName, &m_ByShortName}) {
        if (const auto found = index->find(key); found != index->end()) return found->second;
    }
    return {};
}

std::vector<std::string> BundleArchive::AssetNames(std::string_view extension) const {
    std::set<std::string> names;
    for (const File& file : m_Files) {
        if (extension.empty() || file.extension == extension) names.insert(text::ToLower(file.name));
    }
    return {names.begin(), names.end()};
}

bool BundleArchive::Has(const std::string& path) const {
    const std::scoped_lock lock(m_Mutex);
    return zip_name_locate(m_Zip.get(), path.c_str(), 0) >= 0;
}

Bytes BundleArchive::Read(const std::string& path) const {
    const std::scoped_lock lock(m_Mutex);
    // Declared after the lock, so that the entry is closed while the mutex is still held.
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen(m_Zip.get(), path.c_str(), 0), zip_fclose);
    if (!entry) throw Error(Format("{0} cannot be read from the bundle: {1}", path, zip_strerror(m_Zip.get())));

    // In blocks, because the stored size is not to be trusted.
    Bytes content;
    std::array<uint8_t, 1 << 14> block;
    // A count of 0 ends the entry; a negative one is a failure and enters the loop to be thrown.
    while (const zip_int64_t count = zip_fread(entry.get(), block.data(), block.size())) {
        if (count < 0 || content.size() > kLargestEntry) throw Error(Format("{0} is damaged in the bundle", path));
        content.insert(content.end(), block.begin(), block.begin() + count);
    }
    return content;
}

}  // namespace noxa
