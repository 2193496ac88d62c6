/*
 * Lends a limited number of point lights to components that want one. The manager fills two pools
 * with inactive lights; `SetPointLight` activates a light when it is lent and deactivates it when
 * it is given back, and that active flag is the only record of the loan. While a component holds a
 * light, its `Update` copies colour, range, intensity and position onto it.
 */
#include "rendering/lights/point_lights.h"

#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

/// Far more than a frame can use; it keeps a stray number from a script from filling the memory.
constexpr int kLargestPool = 1024;

// Dereferences the light, so an entry that may be null has to be checked first.
bool IsLent(const Ref<Light>& light) {
    return light->Owner().ActiveSelf();
}

}  // namespace

void NoxaPointLighting::Describe(TypeBuilder<NoxaPointLighting>& type) {
    type.Field("_lightColor", &NoxaPointLighting::_lightColor, Stored)
        .Field("_lightParams", &NoxaPointLighting::_lightParams, Stored);
}

void NoxaPointLighting::SetPointLight(Light* light) {
    // Switching off comes before switching on, so that passing the light already held leaves it
    // on.
    if (m_PointLight) m_PointLight->Owner().SetActive(false);
    m_PointLight = light;
    if (light) light->Owner().SetActive(true);
}

void NoxaPointLighting::Update() {
    Light* light = m_PointLight.Get();
    if (!light) return;
    light->color = _lightColor;
    light->range = _lightParams.x;
    light->intensity = _lightParams.y;
    light->GetTransform().SetPosition(GetTransform().Position());
}

void NoxaScenePointLighting::OnCreate() {
    NoxaPointLightManager* manager = NoxaPointLightManager::Instance();
    if (manager && IsActiveAndEnabled()) manager->SetSceneLighting(this);
}

void NoxaPointLightManager::Describe(TypeBuilder<NoxaPointLightManager>& type) {
    using Self = NoxaPointLightManager;
    type.StaticProperty("Instance", &Instance, Scripted)
        .Field("curSceneLight", &Self::curSceneLight, Stored | Scripted)
        .Method("SetMaxSceneLightNum", &Self::SetMaxSceneLightNum, Scripted)
        .Method("SetMaxActorLightNum", &Self::SetMaxActorLightNum, Scripted)
        .Method("SetSceneLighting", &Self::SetSceneLighting, Scripted)
        .Method("SetAllPointLightingEnable", &Self::SetAllPointLightingEnable, Scripted)
        .Method("SetAllPointLightingDisable", &Self::SetAllPointLightingDisable, Scripted);
}

void NoxaPointLightManager::OnCreate() {
    if (s_Instance) return Log::Error("NoxaPointLightManager _instance is not null");
    s_Instance = this;
    for (const Transform* child : GetTransform().Children()) child->Owner().Destroy();
    // Both pools number their lights from 0, so each now has a `PointLight_0` and the names do not
    // tell the pools apart.
    SetMaxSceneLightNum(1);
    SetMaxActorLightNum(1);
}

void NoxaPointLightManager::SetMaxPointLightNum(LightPool& pool, int num) {
    // Out-of-range requests are clamped: -5 gives an empty pool and 5000 gives 1024.
    const size_t size = Clamp(num, 0, kLargestPool);
    // Null entries have to go before the partition, which calls `IsLent` on the rest.
    std::erase(pool, nullptr);
    std::ranges::stable_partition(pool, IsLent);
    // Lent lights now stand in front, so removing from the back takes free ones first. With four
    // lights, two of them lent, shrinking to one destroys both free lights and then the second
    // lent one, whose borrower is left without a light.
    for (; pool.size() > size; pool.pop_back()) pool.back()->Owner().DestroyImmediate();
    while (pool.size() < size) pool.emplace_back(MakeLight(pool.size()));
}

Light& NoxaPointLightManager::MakeLight(size_t index) {
    SceneObject& object = SceneObject::Create(Format("PointLight_{0}", index), &GetTransform());
    // A new light starts inactive, which is what makes it free to lend.
    object.SetActive(false);
    Light& light = object.AddComponent<Light>();
    light.lightType = LightType::Point;
    light.shadows = LightShadows::None;
    light.renderMode = LightRenderMode::ForceVertex;
    return light;
}

Light* NoxaPointLightManager::GetUnusedLight(const LightPool& pool) {
    // Finding a light does not reserve it. Until `SetPointLight` activates it, a second call
    // returns the same one.
    const auto free = std::ranges::find_if(pool, [](const Ref<Light>& light) { return light && !IsLent(light); });
    return free == pool.end() ? nullptr : free->Get();
}

void NoxaPointLightManager::SetSceneLighting(Ref<NoxaScenePointLighting> sceneLighting) {
    // The old light goes back before a free one is sought; with a pool of one, the newcomer would
    // otherwise get none.
    if (curSceneLight) curSceneLight->SetPointLight(nullptr);
    curSceneLight = std::move(sceneLighting);
    if (curSceneLight) curSceneLight->SetPointLight(GetUnusedLight(m_SceneLights));
}

void NoxaPointLightManager::SetAllPointLightingEnable(SceneObject& root) {
    for (NoxaPointLighting* lighting : root.GetComponentsInChildren<NoxaPointLighting>(Inactive::Include)) {
        if (!lighting->IsActiveAndEnabled()) return;
        // With the pool used up, a lighting that has a light keeps it.
        if (Light* free = GetUnusedLight(m_ActorLights)) lighting->SetPointLight(free);
    }
}

void NoxaPointLightManager::SetAllPointLightingDisable(SceneObject& root) {
    for (NoxaPointLighting* lighting : root.GetComponentsInChildren<NoxaPointLighting>(Inactive::Include)) {
        lighting->SetPointLight(nullptr);
    }
}

}  // namespace noxa
