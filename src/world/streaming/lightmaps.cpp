/*
 * Loads lightmaps on demand and points renderers at them, using two step machines, one driving the
 * other. DS_LightmapData finds the light piece of each record in DoInit, which has to run before a
 * load; its steps then request those pieces and poll them until they are idle. DS_LightPiece
 * counts the requests, loads its textures for the first one and hands them to the scene manager.
 * Release gives back one request for each record that took one, which keeps the counts balanced.
 */
#include "world/streaming/lightmaps.h"

#include <algorithm>

#include "engine/gfx/renderers/lod_group.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/gfx/resources/texture.h"
#include "world/streaming/scene_manager.h"

namespace noxa {
namespace {

void PointAtLightmap(SceneObject& instance, const DS_RenderLightData& record) {
    // A record names its renderer by a path; one without a path lights nothing, not even the piece's own object.
    if (record.lightmapIndex < 0 || record.pathInPrefab.empty()) return;
    const Transform* node = instance.GetTransform().Find(record.pathInPrefab);
    if (Renderer* renderer = node ? node->Owner().GetComponent<Renderer>() : nullptr) {
        renderer->lightmapIndex = record.lightmapIndex;
        renderer->lightmapScaleOffset = record.lightmapScaleOffset;
    }
}

/// A group that an earlier piece brought leaves slots open for the pieces that load below it.
void FillLodSlots(SceneObject& instance) {
    auto* group = instance.GetComponentInParent<LodGroup>();
    if (!group || group->Levels().empty()) return;

    // Works on a copy of the levels; the group sees the change only through SetLevels at the end.
    std::vector<LodLevel> levels = group->Levels();
    std::vector<Ref<Renderer>>& slots = levels[0].renderers;
    for (Renderer* renderer : instance.GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // A renderer that already has a slot is passed over, so it does not take a second one.
        if (std::find(slots.begin(), slots.end(), renderer) != slots.end()) continue;
        // Open slots are filled from the back. With the slots A, empty, empty and the new
        // renderers B and C, the result is A, C, B. Once no slot is open, further renderers are
        // left out.
        if (const auto empty = std::find(slots.rbegin(), slots.rend(), nullptr); empty != slots.rend()) *empty = renderer;
    }
    group->SetLevels(std::move(levels));
}

}  // namespace

void DS_LightPiece::Describe(TypeBuilder<DS_LightPiece>& type) {
    type.Field("lightMaps", &DS_LightPiece::lightMaps, Stored);
}

// The order must match the Step enumerators, since a step returns the index of the next one to
// run.
const DS_LightPiece::OperationStep DS_LightPiece::kLoadSteps[] = {&DS_LightPiece::RequestTextures,
                                                                  &DS_LightPiece::AwaitTextures};
const DS_LightPiece::OperationStep DS_LightPiece::kUnloadSteps[] = {&DS_LightPiece::Release};
// With the count on, three records that share this lightmap cause one load, at the first request,
// and one release, at the third unload.
const DS_LightPiece::Rules DS_LightPiece::kRules{
    .DoloadSteps = kLoadSteps, .UnloadSteps = kUnloadSteps, .UseRefCountCheck = true};

void DS_LightPiece::DoInit(DS_SceneManager& manager, int index) {
    m_SceneManager = manager;
    m_LightMapIndex = index;
}

void DS_LightPiece::UnInit() {
    for (const auto& texture : lightMaps) texture->UnInit();
}

int8_t DS_LightPiece::RequestTextures() {
    for (const auto& texture : lightMaps) {
        if (texture->IsValid()) texture->StartDoload();
    }
    m_Cursor = 0;
    return kAwaitTextures;
}

int8_t DS_LightPiece::AwaitTextures() {
    for (; m_Cursor < lightMaps.size(); ++m_Cursor) {
        // Polling is what moves a texture's load forward. The cursor stays on the first busy
        // texture, so the finished ones before it are not asked again. The wait is for a texture
        // to become idle, not for it to succeed.
        if (lightMaps[m_Cursor]->KeepWaiting()) return kAwaitTextures;
    }
    // The manager is held by a Ref and may be gone when the textures arrive; the piece then still
    // ends as loaded.
    if (m_SceneManager) {
        const auto texture = [this](size_t entry) { return lightMaps[entry]->GetAsset<Texture2D>(); };
        m_SceneManager->SetLightmap(m_LightMapIndex, {texture(0), texture(1), texture(2)});
        m_SceneManager->MarkLightmapsDirty();
    }
    return EndAs(DS_LoadState::LOADED);
}

int8_t DS_LightPiece::Release() {
    // Nothing draws with this slot any more, so the installed list can stay as it is.
    if (m_SceneManager) m_SceneManager->SetLightmap(m_LightMapIndex, {});
    for (const auto& texture : lightMaps) {
        if (texture->IsValid()) texture->StartUnload();
    }
    return EndAs(DS_LoadState::UNLOAD);
}

void DS_RenderLightData::Describe(TypeBuilder<DS_RenderLightData>& type) {
    type.Field("lightmapIndex", &DS_RenderLightData::lightmapIndex, Stored)
        .Field("pathInPrefab", &DS_RenderLightData::pathInPrefab, Stored)
        .Field("lightmapScaleOffset", &DS_RenderLightData::lightmapScaleOffset, Stored);
}

void DS_LightmapData::Describe(TypeBuilder<DS_LightmapData>& type) {
    type.Field("lightDatas", &DS_LightmapData::lightDatas, Stored);
}

const DS_LightmapData::OperationStep DS_LightmapData::kLoadSteps[] = {&DS_LightmapData::Assign,
                                                                      &DS_LightmapData::AwaitLightmaps};
const DS_LightmapData::OperationStep DS_LightmapData::kUnloadSteps[] = {&DS_LightmapData::Release};
// No request count here, only the default state check. An unload in the UNLOAD or FAILED state
// starts nothing, so Release does not give back requests that Assign never made.
const DS_LightmapData::Rules DS_LightmapData::kRules{.DoloadSteps = kLoadSteps, .UnloadSteps = kUnloadSteps};

void DS_LightmapData::DoInit(const DS_SceneManager& manager) {
    for (DS_RenderLightData& record : lightDatas) {
        // With four light pieces, index 3 finds one, while 4 and -1 leave the pointer null; the
        // steps test for that before they use it.
        const bool inRange = record.lightmapIndex >= 0 && record.lightmapIndex < std::ssize(manager.lightPieces);
        record.lightPiece = inRange ? manager.lightPieces[record.lightmapIndex] : nullptr;
    }
}

int8_t DS_LightmapData::Assign() {
    SceneObject* instance = RequestObject();
    // Fails before any light piece is requested, so there is nothing to give back.
    if (!instance) return EndAs(DS_LoadState::FAILED);

    // Runs backwards, so when several records name the same renderer, the earliest one that
    // applies is written last and wins.
    for (auto record = lightDatas.rbegin(); record != lightDatas.rend(); ++record) {
        if (record->lightPiece) record->lightPiece->StartDoload();
        PointAtLightmap(*instance, *record);
    }
    FillLodSlots(*instance);
    m_Cursor = 0;
    return kAwaitLightmaps;
}

int8_t DS_LightmapData::AwaitLightmaps() {
    for (; m_Cursor < lightDatas.size(); ++m_Cursor) {
        // A light piece may be shared, and whoever polls it moves it forward for all who wait; one
        // that is already loaded answers false at once.
        if (const auto& slot = lightDatas[m_Cursor].lightPiece; slot && slot->KeepWaiting()) return kAwaitLightmaps;
    }
    return EndAs(DS_LoadState::LOADED);
}

int8_t DS_LightmapData::Release() {
    // Goes through all records, not just those before the cursor, because Assign requested every
    // piece before the wait began.
    for (const DS_RenderLightData& record : lightDatas) {
        if (record.lightPiece) record.lightPiece->StartUnload();
    }
    return EndAs(DS_LoadState::UNLOAD);
}

}  // namespace noxa
