/*
 * Runs a piece's modifications as a chain of steps, each of which returns the step to run next.
 * The key cursor selects one key: its target is looked up, its values are set in a single step,
 * and its assets then alternate between being requested and being applied until none is left and
 * the cursor moves on. The steps share the cursors, the target and a pooled cache, which `Begin`
 * has to set up first. Requested assets stay recorded until `Release` gives them back.
 */
#include "world/streaming/modifications.h"

#include "engine/core/service.h"
#include "world/streaming/object_pool.h"
#include "world/streaming/property_setters.h"
#include "world/streaming/scene_manager.h"

namespace noxa {
namespace {

// The indexes come from stored data, so one outside the table gives null. The pointer refers into
// the table itself and must not outlive a change to it.
template <class T>
const T* EntryOf(const std::vector<T>& table, int index) {
    return index >= 0 && index < std::ssize(table) ? &table[index] : nullptr;
}

Object* FindIn(SceneObject& instance, const PropertyModificationKey& key) {
    Transform* node = instance.GetTransform().Find(key.pathInPrefab);
    if (!node || key.componentName == "Transform") return node;
    if (key.componentName == "GameObject") return &node->Owner();
    return node->Owner().GetComponent(key.componentName);
}

}  // namespace

void PropertyModificationKey::Describe(TypeBuilder<PropertyModificationKey>& type) {
    type.Field("pathInPrefab", &PropertyModificationKey::pathInPrefab, Stored)
        .Field("componentName", &PropertyModificationKey::componentName, Stored)
        .Field("valueIndexes", &PropertyModificationKey::valueIndexes, Stored)
        .Field("assetIndexes", &PropertyModificationKey::assetIndexes, Stored);
}

void PropertyModificationValue::Describe(TypeBuilder<PropertyModificationValue>& type) {
    type.Field("propertyPath", &PropertyModificationValue::propertyPath, Stored)
        .Field("value", &PropertyModificationValue::value, Stored);
}

void PropertyModificationAsset::Describe(TypeBuilder<PropertyModificationAsset>& type) {
    type.Field("propertyPath", &PropertyModificationAsset::propertyPath, Stored)
        .Field("value", &PropertyModificationAsset::value, Stored);
}

void DS_Modifications::Describe(TypeBuilder<DS_Modifications>& type) {
    type.Field("ModificationKeys", &DS_Modifications::ModificationKeys, Stored);
}

// Clearing on release means that a cache taken from the pool starts empty and carries no targets
// over from another piece.
struct DS_Modifications::CachePool : DS_ObjectPool<TargetCache> {
    CachePool() : DS_ObjectPool(nullptr, [](TargetCache& cache) { cache.clear(); }) {}
};

// A step's return value indexes this table, so its order must match the `Step` enumeration, not
// the order in which the steps run.
const DS_Modifications::OperationStep DS_Modifications::kLoadSteps[] = {
    &DS_Modifications::Begin, &DS_Modifications::FindTarget, &DS_Modifications::RequestAsset,
    &DS_Modifications::ApplyValues, &DS_Modifications::ApplyAsset};
const DS_Modifications::OperationStep DS_Modifications::kUnloadSteps[] = {&DS_Modifications::Release};
const DS_Modifications::Rules DS_Modifications::kRules{
    .DoloadSteps = kLoadSteps, .UnloadSteps = kUnloadSteps, .UseRefCountCheck = true, .UseOperationCache = true};

void DS_Modifications::DoInit(DS_SceneManager& manager) {
    m_SceneManager = manager;
}

// The cache of an earlier load that did not run to its end goes back to the pool before a new one
// is taken.
int8_t DS_Modifications::Begin() {
    if (!RequestObject()) return EndAs(DS_LoadState::FAILED);
    ReleaseCache();
    m_Cache = Service<CachePool>().Get();
    m_KeyCursor = 0;
    return kFindTarget;
}

// The cursor stays on the key whose target was found, since the later steps and `ReportFault` read
// it; `RequestAsset` advances it.
int8_t DS_Modifications::FindTarget() {
    for (; m_KeyCursor < ModificationKeys.size(); ++m_KeyCursor) {
        m_Target = TryGetModifiedTarget(ModificationKeys[m_KeyCursor]);
        if (m_Target) return kApplyValues;
    }
    ReleaseCache();
    return EndAs(DS_LoadState::LOADED);
}

int8_t DS_Modifications::ApplyValues() {
    for (const int index : ModificationKeys[m_KeyCursor].valueIndexes) {
        // Tested for each value, because a setter such as "!Destroy" can remove the target halfway
        // through the list.
        if (!m_Target || !m_SceneManager) break;
        const auto* entry = EntryOf(m_SceneManager->ModificationValues, index);
        if (!entry) {
            ReportFault(Format("there is no value {0}", index));
            continue;
        }
        // A copy, since a setter may run a script that replaces the table.
        const PropertyModificationValue record = *entry;
        try {
            ApplyModifiedValue(*m_Target, record.propertyPath, record.value);
        } catch (const Error& error) {
            ReportFault(Format("{0}: {1}", record.propertyPath, error.what()));
        }
    }
    m_AssetCursor = 0;
    return kRequestAsset;
}

int8_t DS_Modifications::RequestAsset() {
    const std::vector<int>& indexes = ModificationKeys[m_KeyCursor].assetIndexes;
    while (m_AssetCursor < indexes.size() && m_SceneManager) {
        // The cursor moves on before the record is used, so that the next visit, after
        // `ApplyAsset`, continues with the following index. With indexes {4, 9} the first visit
        // requests 4, the second 9, and the third goes to the next key.
        const int index = indexes[m_AssetCursor++];
        if (const auto* record = EntryOf(m_SceneManager->ModificationAssets, index); record && record->value) {
            m_Requested.emplace_back(*record).value->StartDoload();
            return kApplyAsset;
        }
        ReportFault(Format("there is no asset {0}", index));
    }
    ++m_KeyCursor;
    return kFindTarget;
}

int8_t DS_Modifications::ApplyAsset() {
    const PropertyModificationAsset& record = m_Requested.back();
    // Returning its own step makes the operation come back here until the asset has stopped
    // waiting.
    if (record.value->KeepWaiting()) return kApplyAsset;
    if (m_Target) ApplyModifiedAsset(*m_Target, record.propertyPath, *record.value);
    return kRequestAsset;
}

int8_t DS_Modifications::Release() {
    // The list is emptied before the first unload starts, so a repeated release finds nothing to
    // give back twice.
    for (const PropertyModificationAsset& record : std::exchange(m_Requested, {})) record.value->StartUnload();
    ReleaseCache();
    return EndAs(DS_LoadState::UNLOAD);
}

Object* DS_Modifications::TryGetModifiedTarget(const PropertyModificationKey& key) {
    // A failed search is cached as well, so later keys with the same path and component do not
    // search again.
    const auto [entry, isNew] = m_Cache->try_emplace(key.pathInPrefab + "||" + key.componentName);
    if (isNew && RequestObject()) entry->second = FindIn(*RequestObject(), key);
    return entry->second.Get();
}

void DS_Modifications::ReleaseCache() {
    if (m_Cache) Service<CachePool>().Release(std::exchange(m_Cache, nullptr));
}

void DS_Modifications::ReportFault(std::string_view fault) const {
    const PropertyModificationKey& key = ModificationKeys[m_KeyCursor];
    Log::Error("DS_Modifications>> {0} of \"{1}\" in {2}: {3}", key.componentName, key.pathInPrefab,
               RequestObject() ? RequestObject()->Name() : "a destroyed piece", fault);
}

}  // namespace noxa
