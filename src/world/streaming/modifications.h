#pragma once

#include <compare>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "world/streaming/virtual_asset.h"

namespace noxa {

class DS_SceneManager;

/// The changes to one object or component of a piece.
struct PropertyModificationKey {
    static void Describe(TypeBuilder<PropertyModificationKey>& type);

    std::string pathInPrefab;   ///< Empty: the piece's own object.
    std::string componentName;  ///< "GameObject" for the object itself.
    /// Into the manager's two tables.
    std::vector<int> valueIndexes;
    std::vector<int> assetIndexes;
};

/// This record and the next compare so that the baking tool can share them between pieces.
struct PropertyModificationValue {
    static void Describe(TypeBuilder<PropertyModificationValue>& type);
    auto operator<=>(const PropertyModificationValue&) const = default;

    std::string propertyPath;
    std::string value;
};

struct PropertyModificationAsset {
    static void Describe(TypeBuilder<PropertyModificationAsset>& type);

    std::string propertyPath;
    std::shared_ptr<DS_VirtualAsset> value;
};

/// Makes a fresh clone of a piece's template, which is the request object, look as it did in the baked scene. Key by
/// key it sets the values, then loads and sets the assets one after the other. A key without a target is passed
/// over; a faulty record is logged and passed over.
class DS_Modifications final : public DS_AsyncOperation<DS_Modifications> {
public:
    static void Describe(TypeBuilder<DS_Modifications>& type);
    static const Rules kRules;

    void DoInit(DS_SceneManager& manager);

    std::vector<PropertyModificationKey> ModificationKeys;

private:
    /// Targets by "path||component". It keeps finding an object that an earlier key has renamed.
    using TargetCache = TextMap<Ref<Object>>;
    struct CachePool;

    enum Step : int8_t { kBegin, kFindTarget, kRequestAsset, kApplyValues, kApplyAsset };
    static const OperationStep kLoadSteps[];
    static const OperationStep kUnloadSteps[];

    int8_t Begin();
    int8_t FindTarget();
    int8_t RequestAsset();
    int8_t ApplyValues();
    int8_t ApplyAsset();
    int8_t Release();

    Object* TryGetModifiedTarget(const PropertyModificationKey& key);
    void ReleaseCache();
    void ReportFault(std::string_view fault) const;

    Ref<DS_SceneManager> m_SceneManager;
    std::shared_ptr<TargetCache> m_Cache;
    Ref<Object> m_Target;
    size_t m_KeyCursor = 0;
    size_t m_AssetCursor = 0;
    /// What this load has requested, and the unload gives back; the last is the one being waited for.
    std::vector<PropertyModificationAsset> m_Requested;
};

}  // namespace noxa
