/*
 * Drives a projected shadow with a camera that renders into a texture and a projector that casts
 * it. `ShadowScript` creates and owns that texture, while `ShadowFollowCom` moves its own object
 * to the target and sizes the camera and projector found beneath it.
 */
#include "rendering/shadows/projector_shadows.h"

#include "engine/math/random.h"

namespace noxa {
namespace {

constexpr int kTextureSize = 1024;
constexpr float kSmallestRig = 15, kLargestRig = 40;

}  // namespace

void ShadowScript::Describe(TypeBuilder<ShadowScript>& type) {
    type.Field("obj", &ShadowScript::obj, Stored);
}

// Null if either the child or its component is missing.
template <class T>
T* ShadowScript::OnChild(std::string_view name) const {
    const Transform* child = GetTransform().Find(name);
    return child ? child->Owner().GetComponent<T>() : nullptr;
}

void ShadowScript::Start() {
    const Projector* projector = OnChild<Projector>("Projector");
    Camera* camera = OnChild<Camera>("camera");
    // Both parts are needed; otherwise no texture is made, and `OnDestroy` has nothing to free.
    if (!projector || !camera) return;
    if (!obj) obj = GetTransform().Parent();

    m_Texture = Create<RenderTexture>(TargetDescription{kTextureSize, kTextureSize});
    m_Texture->SetName(ToText(Random::Shared().Range(0, 100)));
    camera->targetTexture = m_Texture;
    if (projector->material) projector->material->SetMainTexture(m_Texture);
}

void ShadowScript::OnDestroy() {
    if (m_Texture) m_Texture->Destroy();
}

void ShadowFollowCom::Describe(TypeBuilder<ShadowFollowCom>& type) {
    type.Field("_heightTarget", &ShadowFollowCom::_heightTarget, Stored | Scripted)
        .Field("_startForwardDiff", &ShadowFollowCom::_startForwardDiff, Stored | Scripted)
        .Method("SetHeightTarget", &ShadowFollowCom::SetHeightTarget, Scripted);
}

void ShadowFollowCom::Start() {
    // Looked up once: if there is no main camera now, `Update` leaves the rig where it is.
    m_MainCamera = Camera::Main();
    m_ProjectorCamera = Owner().GetComponentInChildren<Camera>();
    m_Projector = Owner().GetComponentInChildren<Projector>();
}

void ShadowFollowCom::Update() {
    if (!_heightTarget || !m_MainCamera) return;
    const Vector3 target = _heightTarget->Position();
    // A distance of 10 gives 15, 25 stays 25, and 100 gives 40. Camera and projector get the same
    // size, so the picture is cast over the area that was seen.
    const float size = Clamp(glm::distance(m_MainCamera->GetTransform().Position(), target), kSmallestRig, kLargestRig);
    if (m_ProjectorCamera) m_ProjectorCamera->orthographicSize = size;
    if (m_Projector) m_Projector->orthographicSize = size;
    GetTransform().SetPosition(target);
}

}  // namespace noxa
