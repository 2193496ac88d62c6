#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/ordered_map.h"

namespace noxa {

/// "manifest.ini": which bundle holds an asset, and each bundle's file, CRC and dependencies in every language
/// variant. docs/resources.md gives the format. Call `SetVariants` after a load, before looking anything up.
class GP_Manifest {
public:
    /// The record of one bundle file. It must not outlive its manifest.
    class BundleItem {
    public:
        /// What every failed lookup gives. It has no path and no variant.
        static const BundleItem& Default();

        explicit BundleItem(const GP_Manifest* manifest) : m_Manifest(manifest) {}

        bool IsValid() const { return this != &Default(); }
        /// "2c/012c.chs".
        std::string BundlePath() const { return GetRalePath(BundleId, VariantName()); }
        /// ".chs".
        std::string VariantName() const;
        std::vector<const BundleItem*> GetDependentItems() const;

        void LoadFromBytes(ByteReader& reader);
        void SaveToBytes(ByteWriter& writer) const;

        int BundleId = -1;
        uint32_t VariantId = 0;
        uint32_t BundleCrc = 0;
        std::vector<int> Dependences;

    private:
        const GP_Manifest* m_Manifest;
    };

    /// The key of an asset, in which case does not matter.
    static uint64_t GenerateHashcode(std::string_view bundleName, std::string_view assetName);
    /// A bundle's path below "res". The variant brings its own dot.
    static std::string GetRalePath(int bundleId, std::string_view variant);

    GP_Manifest() = default;
    GP_Manifest(const GP_Manifest&) = delete;
    GP_Manifest& operator=(const GP_Manifest&) = delete;

    /// Throws for data that is cut off, a count that cannot be true, and a key that is listed twice.
    void LoadFromBytes(ByteSpan bytes);
    Bytes SaveToBytes() const;
    /// The same as JSON, for people to read.
    std::string SaveToString() const;
    /// Writes the file, and its JSON beside it as "<filePath>.txt".
    void SaveToFile(const std::string& filePath) const;

    /// From now on a bundle id stands for its record of the current variant, or else for that of the default one.
    /// The names may have a leading dot.
    void SetVariants(std::string_view currentVariant, std::string_view defaultVariant);
    /// -1 for a variant that the file does not list.
    int CurrentVariantId() const { return m_CurrentVariantId; }
    int DefaultVariantId() const { return m_DefaultVariantId; }

    /// -1 for an unknown asset.
    int GetBundleId(std::string_view bundleName, std::string_view assetName) const;
    const BundleItem& FindInternal(int bundleId) const;
    /// Logs an error when it finds nothing.
    const BundleItem& Find(std::string_view bundleName, std::string_view assetName) const;
    /// One item for each dependency, `Default` for an unknown one.
    std::vector<const BundleItem*> GetDependences(const BundleItem* item) const;

    /// The names have no dot, and their indexes are the variant ids.
    std::vector<std::string> Variants;
    std::vector<std::shared_ptr<BundleItem>> Bundles;
    OrderedMap<uint64_t, int> ToBundleIds;

private:
    int VariantIdOf(std::string_view name) const;

    std::unordered_map<int, std::shared_ptr<const BundleItem>> m_ToBundleItems;
    int m_CurrentVariantId = 0;
    int m_DefaultVariantId = 0;
};

}  // namespace noxa
