/*
 * A trail is made by baking the current pose of skinned meshes into a ring of pooled objects that
 * fade by themselves. At intervals `CanYing::Update` takes an item from its manager for each
 * renderer, and `Show` bakes the mesh, places the object and switches it on. `FadInOut` then
 * lowers the alpha and switches the object off, which is also what marks the item as free again.
 */
#include "rendering/effects/afterimages.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/time.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/shading/shader.h"
#include "rendering/effects/parts_of.h"

namespace noxa {
namespace {

constexpr int kDefaultPoolSize = 10;
constexpr int kLargestPool = 1000;
constexpr float kDistanceBehind = 0.3f;

void UseAfterimageShader(Material* material) {
    if (material) material->SetShader(Shader::Find("Custom/Toon/Basic Replace"));
}

}  // namespace

CanYingGo::CanYingGo(Ref<Material> skinMat) : m_SkinMat(std::move(skinMat)) {
    Build();
}

void CanYingGo::Build() {
    SceneObject& object = SceneObject::Create("CanYingGo");
    object.hidden = true;
    // Before the components are added, so that `FadInOut::OnEnable` waits for `Show`.
    object.SetActive(false);
    object.KeepAcrossScenes();
    object.AddComponent<MeshFilter>().sharedMesh = m_Mesh = Create<Mesh>();
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(m_SkinMat);
    // On the renderer's own copy, so the character's shared material keeps its shader.
    UseAfterimageShader(renderer.OwnMaterial());
    m_Fade = object.AddComponent<FadInOut>();
    m_Fade->m_Belonging = FadInOut::Belonging::Pooled;
}

CanYingGo::~CanYingGo() {
    // An image that is still visible outlives its pool. It takes over the mesh, and `Back`
    // destroys the object at the end of the fade.
    if (IsUsing()) {
        m_Fade->m_Belonging = FadInOut::Belonging::Orphaned;
        m_Fade->m_OwnMesh = m_Mesh;
        return;
    }
    if (m_Fade) m_Fade->Owner().Destroy();
    if (m_Mesh) m_Mesh->Destroy();
}

bool CanYingGo::IsUsing() const {
    return m_Fade && m_Fade->Owner().ActiveSelf();
}

void CanYingGo::Show(SkinnedMeshRenderer& source, float lifeCycle) {
    // The pooled object or its mesh may have been destroyed from elsewhere.
    if (!m_Fade || !m_Mesh) Build();
    source.BakeMesh(*m_Mesh);
    const Transform& from = source.GetTransform();
    Transform& place = m_Fade->GetTransform();
    // The product is taken per component, and its 0 keeps the image at the source's height. Facing
    // along z at (2, 1, 5), the image stands at (2, 1, 4.7).
    place.SetPosition(from.Position() - from.Forward() * Vector3(kDistanceBehind, 0, kDistanceBehind));
    place.SetRotation(from.Rotation());
    // Set before the object is switched on, because `OnEnable` takes a first step at once and
    // reads it. Enabling the component is needed too, since `Back` disabled it.
    m_Fade->lifeCycle = lifeCycle;
    m_Fade->SetEnabled(true);
    m_Fade->Owner().SetActive(true);
}

CanYingManager::CanYingManager(int num, Ref<Material> skinMat) {
    if (num > kLargestPool) throw Error(Format("A trail cannot have {0} afterimages", num));
    for (int i = 0; i < num; ++i) m_CacheList.push_back(std::make_unique<CanYingGo>(skinMat));
}

CanYingGo* CanYingManager::GetOne() {
    // Looks no further than the next item in the ring, the one shown longest ago. The test for an
    // empty list must come first, as a count of 0 would break the index and the remainder.
    if (m_CacheList.empty() || m_CacheList[m_NowIdx]->IsUsing()) return nullptr;
    return m_CacheList[std::exchange(m_NowIdx, (m_NowIdx + 1) % m_CacheList.size())].get();
}

void CanYing::Describe(TypeBuilder<CanYing>& type) {
    type.Field("interval", &CanYing::interval, Stored | Scripted)
.Field("lifeCycle", &CanYing::lifeCycle, Stored | Scripted)
        .Field("_canYingMgr", &CanYing::_canYingMgr, Scripted)
        .Method("InitCanYingMgr", &CanYing::InitCanYingMgr, Scripted);
}

void CanYing::InitCanYingMgr(int num, Ref<Material> skinMat) {
    // Images of a replaced manager that are still fading finish on their own.
    _canYingMgr = std::make_shared<CanYingManager>(num, std::move(skinMat));
}

void CanYing::Start() {
    m_Renderers = PartsOf<SkinnedMeshRenderer>(Owner(), Inactive::Skip);
    Material* skin = m_Renderers.empty() ? nullptr : m_Renderers.front()->SharedMaterial();
    if (skin) InitCanYingMgr(kDefaultPoolSize, skin);
}

void CanYing::Update() {
    // Tries the setup again each frame until a skinned mesh with a material turns up.
    if (!_canYingMgr) return Start();
    if (Time::Now() - m_LastCombinedTime <= interval) return;
    m_LastCombinedTime = Time::Now();
    for (const auto& renderer : m_Renderers) {
        if (!renderer) continue;
        CanYingGo* item = _canYingMgr->GetOne();
        // The ring does not advance on a refusal, so the remaining renderers would get the same
        // answer.
        if (!item) break;
        item->Show(*renderer, lifeCycle);
    }
}

void FadInOut::Describe(TypeBuilder<FadInOut>& type) {
    type.Field("lifeCycle", &FadInOut::lifeCycle, Stored);
}

void FadInOut::OnEnable() {
    m_StartTime = Time::Now();
    auto* renderer = Owner().GetComponent<MeshRenderer>();
    m_Mat = renderer ? renderer->OwnMaterial() : nullptr;
    // At once, or the first frame would show the alpha that the material came with.
    m_Mat ? Update() : Back();
}

void FadInOut::Update() {
    const float left = lifeCycle - (Time::Now() - m_StartTime);
    if (left < 0) return Back();
    // The alpha is the number of seconds left: with a `lifeCycle` of 0.5 it starts at 0.5, and
    // after 0.3 seconds it is 0.2.
    if (m_Mat) m_Mat->SetMainColor(m_Mat->MainColor().WithAlpha(left));
}

void FadInOut::OnDestroy() {
    if (m_OwnMesh) m_OwnMesh->Destroy();
    m_Mat = nullptr;  // So that the renderer takes its copy with it.
}

void FadInOut::Back() {
    // Disabled in all cases, so that enabling it again restarts the clock. Pooled objects are
    // switched off for reuse, and orphaned ones are destroyed as well.
    SetEnabled(false);
    if (m_Belonging != Belonging::None) Owner().SetActive(false);
    if (m_Belonging == Belonging::Orphaned) Owner().Destroy();
}

void FadInOut::ReplaceShader() {
    UseAfterimageShader(m_Mat.Get());
}

}  // namespace noxa
