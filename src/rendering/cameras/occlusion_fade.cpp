/*
 * Scenery between the player and the camera is faded by stepping a shader value in property
 * blocks. On a frame with a ray, `TestRay` compares the hits with `maskList`: a record whose
 * object is hit heads for transparent, the others head back, and newcomers get a record from the
 * shared pool. `Fade` then moves the records on each frame and returns those that are no longer
 * needed to the pool. They are cleared on the way, because `Init` does not reset the state.
 */
#include "rendering/cameras/occlusion_fade.h"

#include "engine/core/pool.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "rendering/cameras/sight_line.h"
#include "rendering/globals/shader_define.h"
#include "resources/base/list_extensions.h"

namespace noxa {
namespace {

// A whole fade, from 1 to 0, takes a third of a second.
constexpr float kFadesPerSecond = 3;
// The size of the hit buffer, and so the most colliders that one cast can report.
constexpr size_t kMostHits = 4;

const PropertyId kTint("_Tint");

struct ColorProperties {
    std::vector<int> ids{shader_ids::kColor.Number(), kTint.Number()};
};

void Recycle(std::shared_ptr<MaskInfo> record) {
    record->Clear();
    Pool<MaskInfo>::Shared().Release(std::move(record));
}

}  // namespace

bool MaskInfo::Init(const SceneObject& object) {
    m_InstanceId = object.InstanceId();
    m_Renderer = object.GetComponent<Renderer>();
    m_MaterialIndexes.clear();
    if (!m_Renderer) return false;
    for (int index = 0; const Ref<Material>& material : m_Renderer->SharedMaterials()) {
        if (material && material->HasProperty(ShaderDefine::cameraCrossFade)) m_MaterialIndexes.push_back(index);
        // Counts empty slots too, because property blocks are addressed by slot: if just the third
        // of three materials can fade, the list holds 2.
        ++index;
    }
    return !m_MaterialIndexes.empty();
}

void MaskInfo::Clear() {
    // Done without a direction, so that the first `HeadFor` of the next use takes effect whichever
    // way it points.
    m_State = static_cast<int>(MaskState::Done);
    m_Renderer = nullptr;
    m_InstanceId = 0;
    m_Scratch.Clear();
}

void MaskInfo::HeadFor(MaskState direction) {
    // Assigning the direction alone drops `Done`, which starts a finished fade again. Repeating
    // the current direction keeps `Done`, so a record at rest is not stepped on every ray.
    if (!Is(direction)) m_State = static_cast<int>(direction);
}

bool MaskInfo::UpdateAlpha(float delta) {
    if (!m_Renderer) return false;
    // At rest, a transparent record (4 + 1) must stay, since its object still has to fade back. An
    // opaque one (2 + 1) has nothing left to do.
    if (Is(MaskState::Done)) return Is(MaskState::TransIn);

    bool done = true;
    // `&=` does not short-circuit, so the remaining materials take their step even after one has
    // not arrived.
    for (const int index : m_MaterialIndexes) done &= UpdateAlphaValue(index, delta);
    if (done) m_State |= static_cast<int>(MaskState::Done);
    return true;
}

bool MaskInfo::UpdateAlphaValue(int materialIndex, float delta) {
    const PropertyId fade = ShaderDefine::cameraCrossFade;
    const std::vector<Ref<Material>>& materials = m_Renderer->SharedMaterials();
    m_Renderer->GetPropertyBlock(m_Scratch, materialIndex);

    float value = m_Scratch.GetFloat(fade);
    // Before the first step the block has no value, and the fade starts from the material's own.
    // The slot is checked again because the renderer's materials may have changed since `Init`.
    if (!m_Scratch.Has(fade) && materialIndex < std::ssize(materials) && materials[materialIndex]) {
        value = materials[materialIndex]->GetFloat(fade);
    }
    const float target = Is(MaskState::TransIn) ? 0 : 1;
    value = MoveTowards(value, target, delta);

    m_Scratch.SetFloat(fade, value);
    m_Renderer->SetPropertyBlock(m_Scratch, materialIndex);
    // The exact comparison works because `MoveTowards` stops on the target itself. At 60 frames
    // per second a step is 0.05, so a fade takes about 20 frames.
    return value == target;
}

void CameraOcclusionTrans::Describe(TypeBuilder<CameraOcclusionTrans>& type) {
    using Self = CameraOcclusionTrans;
    constexpr auto colorProperties = []() -> std::vector<int>& { return Service<ColorProperties>().ids; };
    constexpr auto setColorProperties = [](std::vector<int> ids) { Service<ColorProperties>().ids = std::move(ids); };
    type.StaticField("instance", &instance, Scripted)
        .Constant("_ColorID", shader_ids::kColor.Number())
        .Constant("_TintID", kTint.Number())
        .StaticProperty("colorProperties", colorProperties, setColorProperties, Scripted)
        .Field("Player", &Self::Player, Stored | Scripted)
        .Field("maxDistance", &Self::maxDistance, Stored | Scripted)
        .Field("frameCount", &Self::frameCount, Scripted)
        .Field("updateFrameInterval", &Self::updateFrameInterval, Stored | Scripted)
        .Field("offsetPos", &Self::offsetPos, Stored | Scripted)
        .Field("transparentLayer", &Self::transparentLayer, Stored | Scripted)
        .Field("canMask", &Self::canMask, Stored | Scripted)
        .Field("maskList", &Self::maskList, Scripted)
        .Method("SetMaskEnable", &Self::SetMaskEnable, Scripted)
        .Method("ClearMask", &Self::ClearMask, Scripted)
        .Method("SetTransParentLayer", &Self::SetTransParentLayer, Scripted)
        .Method("SetPlayerTrans", &Self::SetPlayerTrans, Scripted);
}

void CameraOcclusionTrans::Update() {
    std::erase(maskList, nullptr);  // Scripts can edit the list.
    // With an interval of 3 the counter goes 1, 2, 3 and the fourth frame casts the ray. With 0
    // each frame does.
    if (frameCount >= updateFrameInterval) {
        TestRay();
        frameCount = 0;
    } else {
        ++frameCount;
    }
    Fade();
}

void CameraOcclusionTrans::FindBlockers(std::vector<SceneObject*>& blockers) const {
    // Has to live until the cast is done, since its destructor switches the back-face hits off
    // again. `Player` must be set, which `TestRay` has checked.
    const SightLine line(Player->Position() + offsetPos, GetTransform().Position());
    std::array<RaycastHit, kMostHits> hits;
    const int count = Physics::RaycastInto(line.ray, hits, maxDistance, transparentLayer);
    for (const RaycastHit& hit : std::span(hits).first(count)) {
        SceneObject* object = &hit.collider->Owner();
        // An object with several colliders can be hit more than once, but must get a single
        // record.
        if (object->GetComponent<BoxCollider>() && std::ranges::count(blockers, object) == 0)
            blockers.push_back(object);
    }
}

void CameraOcclusionTrans::TestRay() {
    if (!Player) return;
    ScratchList<SceneObject*> blockers;
    // While masking is off the list stays empty, which sends the existing records back to opaque
    // below.
    if (canMask) FindBlockers(blockers);

    for (const std::shared_ptr<MaskInfo>& record : maskList) {
        const auto isItsObject = [&](const SceneObject* object) {
            return object->InstanceId() == record->InstanceId();
        };
        // The erasing also answers whether the object was hit. What remains in `blockers`
        // afterwards has no record yet.
        if (std::erase_if(blockers, isItsObject) > 0) {
            record->PutInTransparent();
        } else {
            record->PutOutTransparent();
        }
    }
    for (const SceneObject* newcomer : blockers) {
        std::shared_ptr<MaskInfo> record = Pool<MaskInfo>::Shared().Get();
        if (record->Init(*newcomer)) {
            record->PutInTransparent();
            maskList.push_back(std::move(record));
        } else {
            // Nothing on this object can fade. It is not remembered, so the next ray that hits it
            // tries again.
            Recycle(std::move(record));
        }
    }
}

void CameraOcclusionTrans::Fade() {
    // Runs backwards because removal moves the last record into the gap. That one has had its step
    // already, so none is skipped or stepped twice.
    for (size_t index = maskList.size(); index-- > 0;) {
        if (maskList[index]->UpdateAlpha(Time::Delta() * kFadesPerSecond)) continue;
        std::shared_ptr<MaskInfo> finished = std::move(maskList[index]);
        ListExtensions::RemoveAtSwapBack(maskList, index);
        Recycle(std::move(finished));
    }
}

}  // namespace noxa
