#include "resources/data/manifest.h"

#include "engine/core/log.h"
#include "engine/os/files.h"
#include "resources/base/patcher_util.h"
#include "resources/data/crc64.h"
#include "resources/data/manifest_coding.h"

namespace noxa {
namespace {

using BundleItem = GP_Manifest::BundleItem;

size_t ReadCount(ByteReader& reader) { return reader.CheckedCount(PV_Util::ReadVarUInt32(reader)); }
int ReadId(ByteReader& reader) { return static_cast<int>(PV_Util::ReadVarUInt32(reader)); }

Json ItemToJson(const BundleItem& item) {
    return GP_Util::JsonRecord({{"BundleId", item.BundleId},
                                {"VariantId", item.VariantId},
                                {"BundleCrc", item.BundleCrc},
                                {"Dependences", Json::MakeArray({item.Dependences.begin(), item.Dependences.end()})},
                                {"BundlePath", item.BundlePath()},
                                {"VariantName", item.VariantName()},
                                {"IsValid", item.IsValid()}});
}

}  // namespace

const BundleItem& BundleItem::Default() {
    static const BundleItem invalid(nullptr);
    return invalid;
}

std::string BundleItem::VariantName() const {
    if (!m_Manifest || VariantId >= m_Manifest->Variants.size()) throw Error("The bundle record has no variant");
    return "." + m_Manifest->Variants[VariantId];
}

std::vector<const BundleItem*> BundleItem::GetDependentItems() const {
    return m_Manifest ? m_Manifest->GetDependences(this) : std::vector<const BundleItem*>();
}

void BundleItem::LoadFromBytes(ByteReader& reader) {
    BundleId = ReadId(reader);
    VariantId = PV_Util::ReadVarUInt32(reader);
    BundleCrc = PV_Util::ReadVarUInt32(reader);
    Dependences.resize(ReadCount(reader));
    for (int& id : Dependences) id = ReadId(reader);
}

void BundleItem::SaveToBytes(ByteWriter& writer) const {
    PV_Util::WriteVarUInt32(writer, BundleId);
    PV_Util::WriteVarUInt32(writer, VariantId);
    PV_Util::WriteVarUInt32(writer, BundleCrc);
    PV_Util::WriteVarUInt64(writer, Dependences.size());
    for (const int id : Dependences) PV_Util::WriteVarUInt32(writer, id);
}

uint64_t GP_Manifest::GenerateHashcode(std::string_view bundleName, std::string_view assetName) {
    CRC64 crc;
    crc.Update(bundleName);
    crc.Update("|");
    crc.Update(assetName);
    return crc.Value();
}

std::string GP_Manifest::GetRalePath(int bundleId, std::string_view variant) {
    return Format("{0:x2}/{1:x4}{2}", bundleId % 256, bundleId, variant);
}

void GP_Manifest::LoadFromBytes(ByteSpan bytes) {
    ByteReader reader(bytes);
    ToBundleIds.clear();
    Variants.resize(ReadCount(reader));
    for (std::string& name : Variants) name = PV_Util::ReadASCII(reader);

    for (size_t groups = ReadCount(reader); groups > 0; --groups) {
        const int bundleId = ReadId(reader);
        for (size_t keys = ReadCount(reader); keys > 0; --keys) {
            const uint64_t key = PV_Util::ReadVarUInt64(reader);
            if (!ToBundleIds.try_emplace(key, bundleId).second) throw Error(Format("Asset key {0} is listed twice", key));
        }
    }

    Bundles.clear();
    for (size_t records = ReadCount(reader); records > 0; --records) {
        Bundles.emplace_back(std::make_shared<BundleItem>(this))->LoadFromBytes(reader);
    }
}

Bytes GP_Manifest::SaveToBytes() const {
    ByteWriter writer;
    PV_Util::WriteVarUInt64(writer, Variants.size());
    for (const std::string& name : Variants) PV_Util::WriteASCII(writer, name);

    OrderedMap<int, std::vector<uint64_t>> groups;
    for (const auto& [key, bundleId] : ToBundleIds) groups[bundleId].push_back(key);
    PV_Util::WriteVarUInt64(writer, groups.size());
    for (const auto& [bundleId, keys] : groups) {
        PV_Util::WriteVarUInt32(writer, bundleId);
        PV_Util::WriteVarUInt64(writer, keys.size());
        for (const uint64_t key : keys) PV_Util::WriteVarUInt64(writer, key);
    }

    PV_Util::WriteVarUInt64(writer, Bundles.size());
    for (const auto& item : Bundles) item->SaveToBytes(writer);
    return writer.Take();
}

std::string GP_Manifest::SaveToString() const {
    Json::Array bundles;
    for (const auto& item : Bundles) bundles.push_back(ItemToJson(*item));
    Json::Members keys;
    for (const auto& [key, bundleId] : ToBundleIds) keys.emplace_back(std::to_string(key), bundleId);
    return GP_Util::JsonRecord({{"Variants", Json::MakeArray({Variants.begin(), Variants.end()})},
                                {"Bundles", Json::MakeArray(std::move(bundles))},
                                {"ToBundleIds", Json::MakeObject(std::move(keys))},
                                {"CurrentVariantId", m_CurrentVariantId},
                                {"DefaultVariantId", m_DefaultVariantId}})
        .Dump(GP_Util::kJsonIndent);
}

void GP_Manifest::SaveToFile(const std::string& filePath) const {
    WriteFileAtomically(filePath + ".txt", SaveToString());
    WriteFileAtomically(filePath, SaveToBytes());
}

void GP_Manifest::SetVariants(std::string_view currentVariant, std::string_view defaultVariant) {
    m_CurrentVariantId = VariantIdOf(currentVariant);
    m_DefaultVariantId = VariantIdOf(defaultVariant);
    m_ToBundleItems.clear();
    for (const auto& item : Bundles) {
        if (std::cmp_equal(item->VariantId, m_CurrentVariantId)) {
            m_ToBundleItems[item->BundleId] = item;
        } else if (std::cmp_equal(item->VariantId, m_DefaultVariantId)) {
            m_ToBundleItems.try_emplace(item->BundleId, item);
        }
    }
}

int GP_Manifest::GetBundleId(std::string_view bundleName, std::string_view assetName) const {
    const auto found = ToBundleIds.find(GenerateHashcode(bundleName, assetName));
    return found == ToBundleIds.end() ? -1 : found->second;
}

const BundleItem& GP_Manifest::FindInternal(int bundleId) const {
    const auto found = m_ToBundleItems.find(bundleId);
    return found == m_ToBundleItems.end() ? BundleItem::Default() : *found->second;
}

const BundleItem& GP_Manifest::Find(std::string_view bundleName, std::string_view assetName) const {
    const BundleItem& item = FindInternal(GetBundleId(bundleName, assetName));
    if (!item.IsValid()) Log::Error("重映射AssetBundle失败!\n{0}\t{1}", bundleName, assetName);
    return item;
}

std::vector<const BundleItem*> GP_Manifest::GetDependences(const BundleItem* item) const {
    std::vector<const BundleItem*> items;
    if (!item) return items;
    for (const int id : item->Dependences) items.push_back(&FindInternal(id));
    return items;
}

int GP_Manifest::VariantIdOf(std::string_view name) const {
    while (name.starts_with('.')) name.remove_prefix(1);
    const auto found = std::ranges::find(Variants, PV_Util::RemapVariant(name));
    return found == Variants.end() ? -1 : static_cast<int>(found - Variants.begin());
}

}  // namespace noxa
