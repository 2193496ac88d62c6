/*
 * Gets models ready to be drawn in a panel by setting their layer, culling, placement and shader
 * values, and fetches instances of templates. Shader values go through EditBlocks, which changes
 * the renderers' property blocks and not their materials. InstanceRequest numbers its requests, so
 * that a late answer can be told from the latest.
 */
#include "ui/models/shown_models.h"

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/gfx/lighting/light.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gui/canvas/canvas.h"
#include "framework/assets/resource_manager.h"
#include "framework/lua/lua_helper.h"
#include "rendering/effects/parts_of.h"
#include "rendering/globals/shader_common_res.h"

namespace noxa {

void PrepareForInterface(SceneObject& model, std::string_view layer) {
    model.SetLayerRecursively(Layers::NameToLayer(layer));
    // Inactive parts are included, so that those switched on later are ready as well.
    for (auto* skin : model.GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include))
        skin->updateWhenOffscreen = true;
    for (auto* animator : model.GetComponentsInChildren<Animator>(Inactive::Include)) {
        animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    }
}

void PlaceLocally(Transform& transform, Vector3 position, Vector3 angles, Vector3 scale) {
    transform.SetLocalPosition(position);
    transform.SetLocalEulerAngles(angles);
    transform.SetLocalScale(scale);
}

std::vector<Ref<Renderer>> AllRenderersOf(const SceneObject& model) {
    return PartsOf<Renderer>(model, Inactive::Include);
}

void EditBlocks(std::span<const Ref<Renderer>> renderers, const std::function<void(PropertyBlock&)>& edit) {
    PropertyBlock block;
    for (const auto& renderer : renderers) {
        if (!renderer || renderer->SharedMaterials().empty()) continue;
        // Reading the renderer's own values first keeps those that the edit does not touch, and
        // lets one block serve the renderers in turn.
        renderer->GetPropertyBlock(block);
        edit(block);
        renderer->SetPropertyBlock(block);
    }
}

void SetInterfaceMode(std::span<const Ref<Renderer>> renderers, bool toInterface, bool clips) {
    EditBlocks(renderers, [&](PropertyBlock& block) {
        // Only x, y and z carry the mode; w is read back and written unchanged.
        block.SetVector("_extraParams",
                        {toInterface ? Vector3(0, 1, 1) : Vector3(1, 0, 0), block.GetVector("_extraParams").w});
        block.SetFloat("_UseUIAlphaClip", clips);
    });
}

void AddModelProbe(SceneObject& object) {
    auto& probe = object.GetOrAddComponent<ReflectionProbe>();
    if (const ShaderCommonRes* shared = ShaderCommonRes::Instance())
        probe.customBakedTexture = shared->_modelRenderCubeMap;
    probe.size = Vector3(100);
    probe.mode = ReflectionProbeMode::Custom;
}

Vector4 ClipAreaOf(Rect maskRect, const Canvas& rootCanvas) {
    // The x scale serves both axes. At 0.01, a rectangle from (-100, -50) to (100, 50) gives (-1,
    // -0.5, 1, 0.5).
    return Vector4(maskRect.Min(), maskRect.Max()) * rootCanvas.GetTransform().LossyScale().x;
}

Transform* InterfaceRoot() {
    SceneObject* root = SceneObject::Find("UIRoot");
    return root ? &root->GetTransform() : nullptr;
}

bool InstanceRequest::Send(const Component& owner, const std::string& bundle, const std::string& asset,
                           Handlers handlers) {
    ResourceManager* assets = LuaHelper::GetResManager();
    if (!assets) return false;
    assets->InstanceAsset(
        bundle, asset,
        [this, alive = ObjectRef(&owner), request = ++m_Latest, handlers](SceneObject* instance, const Value&) {
            // The owner is tested first, because m_Latest lies in it and is gone with it. After
            // requests 1 and 2 m_Latest is 2, so the answer to 1 is outdated; a Cancel makes it 3
            // and outdates both.
            const bool latest = alive && request == m_Latest;
            if (instance && latest) {
                instance->SetActive(true);
                handlers.show(*instance);
            } else if (instance && (alive || !handlers.outlivesOwner)) {
                // Emptying the pointer makes `finish` get null here, not a destroyed object.
                std::exchange(instance, nullptr)->Destroy();
            }
            if (handlers.finish) handlers.finish(instance, latest);
        });
    return true;
}

}  // namespace noxa
