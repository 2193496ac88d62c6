/*
 * Objects that block the view get a blending shader and lose alpha, and both are undone once they
 * are out of the way. An entry stays in `m_MaskList` while the casts hit its object. It is also in
 * the list for fading out until it is translucent enough, or, after leaving `m_MaskList`, in the
 * one for fading back until its shaders are restored. `Update` steps both fading lists per frame,
 * while the casts, by frames there and by time in `IEMask`, share `UpdateMask`.
 */
#include "rendering/cameras/occlusion_translucency.h"

#include "engine/core/time.h"
#include "engine/core/waits.h"
#include "engine/gfx/renderers/renderer.h"
#include "rendering/cameras/sight_line.h"

namespace noxa {
namespace {

constexpr float kAlphaPerSecond = 2;
constexpr float kTranslucent = 0.3f, kNearlyOpaque = 0.95f;

}  // namespace

// Fetched anew for each use, without the empty slots. Saving and restoring shaders pair up by
// position in this list, so both must go through here.
std::vector<Ref<Material>> CameraMaskInfo::Materials() const {
    Renderer* renderer = m_Object ? m_Object->GetComponent<Renderer>() : nullptr;
    if (!renderer) return {};
    std::vector<Ref<Material>> materials = renderer->OwnMaterials();
    std::erase(materials, nullptr);
    return materials;
}

void CameraMaskInfo::ReplaceShaders() {
    // Meant to run once per entry, as `PutInTransparent` does: the shaders are appended to those
    // already saved.
    Shader* replacement = Shader::Find("Noxa/Transparent/Diffuse");
    for (const Ref<Material>& material : Materials()) {
        m_PreMaterialShader.emplace_back(material->GetShader());
        material->SetShader(replacement);
    }
}

void CameraMaskInfo::SetPreShader() {
    const std::vector<Ref<Material>> materials = Materials();
    // The renderer may have more or fewer materials by now than when the shaders were saved.
    for (size_t index = 0; index < std::min(materials.size(), m_PreMaterialShader.size()); ++index) {
        materials[index]->SetShader(m_PreMaterialShader[index]);
    }
}

std::optional<float> CameraMaskInfo::ChangeAlpha(float change) {
    const std::vector<Ref<Material>> materials = Materials();
    for (const Ref<Material>& material : materials) {
        material->SetMainColor(material->MainColor() + Color{0, 0, 0, change});
    }
    // The first material speaks for all of them, as they take the same steps.
    return materials.empty() ? std::nullopt : std::optional(materials[0]->MainColor().a);
}

bool CameraMaskInfo::SubAlpha() {
    // Without materials the 0 counts as arrived, and the entry leaves the list. With frames of
    // 0.02 seconds a step is 0.04, so from 1 the alpha passes 0.3 at the 18th step, with 0.28.
    return ChangeAlpha(-kAlphaPerSecond * Time::Delta()).value_or(0) > kTranslucent;
}

bool CameraMaskInfo::AddAlpha() {
    // Here a missing material counts as 1, which also ends the fade. From 0.28, steps of 0.04 lead
    // to 0.92 and then 0.96, which is close enough to finish.
    if (ChangeAlpha(kAlphaPerSecond * Time::Delta()).value_or(1) < kNearlyOpaque) return true;
    // The steps seldom land on 1 exactly, so the alpha is set before the real shaders return.
    for (const Ref<Material>& material : Materials()) material->SetMainColor(material->MainColor().WithAlpha(1));
    SetPreShader();
    return false;
}

void CameraOcclusionTranslucency::Describe(TypeBuilder<CameraOcclusionTranslucency>& type) {
    using Self = CameraOcclusionTranslucency;
    type.Field("Player", &Self::Player, Stored)
        .Field("maxDistance", &Self::maxDistance, Stored)
        .Field("updatePerFrame", &Self::updatePerFrame, Stored)
        .Field("offsetPos", &Self::offsetPos, Stored)
        .Field("transparentLayer", &Self::transparentLayer, Stored);
}

void CameraOcclusionTranslucency::ClearMask() {
    m_MaskList.clear();
    m_InTransparentList.clear();
    m_OutTransparentList.clear();
}

Routine CameraOcclusionTranslucency::IEMask() {
    // Has no end of its own, and looks for a player twice as often while there is none.
    while (true) {
        if (Player) UpdateMask();
        co_await GameSeconds(Player ? 0.2f : 0.1f);
    }
}

void CameraOcclusionTranslucency::Update() {
    // The predicate also does the frame's step, which is sound because `erase_if` applies it
    // exactly once to each entry.
    std::erase_if(m_InTransparentList, [](const Entry& entry) { return !entry->SubAlpha(); });
    std::erase_if(m_OutTransparentList, [](const Entry& entry) { return !entry->AddAlpha(); });
    // The default of 3 casts on frames 3, 6, 9 and so on. The `max` keeps a setting of 0 from
    // dividing by zero.
    if (++m_FrameCount % std::max(updatePerFrame, 1) == 0) UpdateMask();
}

void CameraOcclusionTranslucency::UpdateMask() {
    if (!Player) return ClearMask();
    const SightLine line(Player->Position() + offsetPos, GetTransform().Position());
    const std::vector<RaycastHit> hits = Physics::RaycastAll(line.ray, maxDistance, transparentLayer);
    const auto objectOf = [](const RaycastHit& hit) { return &hit.collider->Owner(); };

    std::erase_if(m_MaskList, [&](const Entry& entry) {
        if (std::ranges::count(hits, entry->GetObject(), objectOf) > 0) return false;
        PutOutTransparent(entry);
        return true;
    });
    for (const RaycastHit& hit : hits) {
        SceneObject* object = objectOf(hit);
        // Looked up for each hit, so a second collider of an object that was just added finds its
        // entry.
        const bool isNew = std::ranges::count(m_MaskList, object, &CameraMaskInfo::GetObject) == 0;
        if (isNew && object->GetComponent<BoxCollider>()) m_MaskList.push_back(PutInTransparent(*object));
    }
}

CameraOcclusionTranslucency::Entry CameraOcclusionTranslucency::PutInTransparent(SceneObject& object) {
    const auto returning = std::ranges::find(m_OutTransparentList, &object, &CameraMaskInfo::GetObject);
    if (returning != m_OutTransparentList.end()) {
        // It still has the blending shader, so only its entry knows the real ones.
        m_InTransparentList.push_back(*returning);
        m_OutTransparentList.erase(returning);
    } else {
        m_InTransparentList.push_back(std::make_shared<CameraMaskInfo>(object));
        m_InTransparentList.back()->ReplaceShaders();
    }
    return m_InTransparentList.back();
}

void CameraOcclusionTranslucency::PutOutTransparent(const Entry& entry) {
    // Does nothing if the fade had already finished. `entry` must not refer into this list,
    // because it is still read after the erasing.
    std::erase(m_InTransparentList, entry);
    m_OutTransparentList.push_back(entry);
}

}  // namespace noxa
