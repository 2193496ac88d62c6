/*
 * Fetches materials from the renderer beside a component and writes back colours, texture offsets
 * or whole lists. The texture movers look their material up once and keep the reference, so they
 * do not follow a later swap on the renderer. MeshEffect edits a copy of the list that Resize
 * fetches, so Resize has to run before InitByMat. MaterialEffectRes touches no renderer and
 * answers lookups by name or by position.
 */
#include "rendering/effects/material_effects.h"

#include "engine/core/time.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/scene/scene_object.h"
#include "rendering/dont_destory_self.h"

namespace noxa {
namespace {

constexpr int kMostMaterials = 1024;

Material* OwnMaterialOf(const SceneObject& object) {
    auto* renderer = object.GetComponent<Renderer>();
    return renderer ? renderer->OwnMaterial() : nullptr;
}

}  // namespace

void NoxaMaterialColorModify::Describe(TypeBuilder<NoxaMaterialColorModify>& type) {
    type.Field("_color", &NoxaMaterialColorModify::_color, Stored)
.Field("_colorName", &NoxaMaterialColorModify::_colorName, Stored);
}

void NoxaMaterialColorModify::Start() {
    if (Material* material = OwnMaterialOf(Owner())) material->SetColor(_colorName, _color);
}

void NoxaUVCurve::Describe(TypeBuilder<NoxaUVCurve>& type) {
    type.Field("_useUCurve", &NoxaUVCurve::_useUCurve, Stored)
.Field("_uCurve", &NoxaUVCurve::_uCurve, Stored)
.Field("_useVCurve", &NoxaUVCurve::_useVCurve, Stored)
.Field("_vCurve", &NoxaUVCurve::_vCurve, Stored);
}

void NoxaUVCurve::Start() {
    m_Mat = OwnMaterialOf(Owner());
}

void NoxaUVCurve::Update() {
    if (!m_Mat) return;
    // The remainder is kept rather than reset to 0, so the period does not drift: 0.95 plus a
    // frame of 0.1 gives 0.05.
    m_Time = std::fmod(m_Time + Time::Delta(), 1.f);
    const Vector2 old = m_Mat->MainTextureOffset();
    // An axis whose curve is off gets its present offset back, so something else may move it.
    m_Mat->SetMainTextureOffset({_useUCurve ? _uCurve.Evaluate(m_Time) : old.x, _useVCurve ? _vCurve.Evaluate(m_Time) : old.y});
}

void NoxaUVScroll::Describe(TypeBuilder<NoxaUVScroll>& type) {
    type.Field("_uvSpeed", &NoxaUVScroll::_uvSpeed, Stored);
}

void NoxaUVScroll::Start() {
    m_Mat = OwnMaterialOf(Owner());
}

void NoxaUVScroll::Update() {
    if (m_Mat) m_Mat->SetMainTextureOffset(m_Mat->MainTextureOffset() + _uvSpeed * Time::Delta());
}

void ParticleUVScroll::Describe(TypeBuilder<ParticleUVScroll>& type) {
    type.Field("_uvOffset", &ParticleUVScroll::_uvOffset, Stored);
}

void ParticleUVScroll::OnCreate() {
    if (const auto* renderer = Owner().GetComponent<Renderer>()) m_Mat = renderer->SharedMaterial();
}

void ParticleUVScroll::LateUpdate() {
    if (m_Mat) m_Mat->SetMainTextureOffset(_uvOffset);
}

void MeshEffect::Describe(TypeBuilder<MeshEffect>& type) {
    type.Field("_mat", &MeshEffect::_mat, Stored | Scripted)
.Field("_slot", &MeshEffect::_slot, Stored | Scripted)
.Field("_maxMatCount", &MeshEffect::_maxMatCount, Stored | Scripted)
        .Method("Resize", &MeshEffect::Resize, Scripted)
        .Method("InitByMat", &MeshEffect::InitByMat, Scripted);
}

void MeshEffect::Resize(int maxCount) {
    // The count starts at 0, so zero and negative requests normally end here without an error.
    if (maxCount <= _maxMatCount) return;
    // Checked before the count is stored, so a refused request changes nothing.
    if (maxCount < 1 || maxCount > kMostMaterials) throw Error(Format("A renderer cannot have {0} materials", maxCount));
    _maxMatCount = maxCount;
    auto* renderer = Owner().GetComponent<Renderer>();
    if (!renderer) return;
    m_CurMatArr = renderer->SharedMaterials();
    // Three materials and a count of 5 give slots 3 and 4 empty; with a count of 2 just the first
    // material remains, as the last slot is emptied too.
    m_CurMatArr.resize(maxCount);
    m_CurMatArr.back() = nullptr;
    renderer->SetSharedMaterials(m_CurMatArr);
}

void MeshEffect::InitByMat(Ref<Material> mat, int slot) {
    auto* renderer = Owner().GetComponent<Renderer>();
    // The copied list is empty until Resize has found a renderer, so until then every slot is
    // refused here.
    if (!renderer || !mat || slot < 0 || slot >= std::ssize(m_CurMatArr)) return;
    m_CurMatArr[slot] = std::move(mat);
    renderer->SetSharedMaterials(m_CurMatArr);
}

void MaterialEffectRes::Describe(TypeBuilder<MaterialEffectRes>& type) {
    type.Field("materials", &MaterialEffectRes::materials, Stored | Scripted)
        .Property("MaterialsDic", &MaterialEffectRes::MaterialsDic, Scripted)
        .Method("GetMateral", &MaterialEffectRes::GetMateral, Scripted)
        .Method("GetSpriteByIndex", &MaterialEffectRes::GetSpriteByIndex, Scripted);
}

void MaterialEffectRes::OnCreate() {
    Owner().GetOrAddComponent<DontDestorySelf>();
}

MaterialEffectRes::Index& MaterialEffectRes::MaterialsDic() {
    // Built once; materials added to the list later are not found by name.
    if (m_MaterialsDic) return *m_MaterialsDic;
    m_MaterialsDic.emplace();
    // Walks a copy, so a change to the list during the loop cannot invalidate the iteration.
    for (const Ref<Material>& material : std::vector(materials)) {
        if (material) {
            m_MaterialsDic->try_emplace(material->Name(), material);
        } else {
            // An empty entry is left out of the index and logged under this component's name, not
            // the entry's position.
            Log::Error(Name());
        }
    }
    return *m_MaterialsDic;
}

Material* MaterialEffectRes::GetMateral(std::string_view name) {
    const auto found = MaterialsDic().find(name);
    return found == MaterialsDic().end() ? nullptr : found->second.Get();
}

Material* MaterialEffectRes::GetSpriteByIndex(int index) const {
    // Reads the list itself, so a second material with the same name, which the index leaves out,
    // can still be reached here.
    return index >= 0 && index < std::ssize(materials) ? materials[index].Get() : nullptr;
}

}  // namespace noxa
