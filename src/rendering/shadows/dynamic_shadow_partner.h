#pragma once

#include "engine/gfx/renderers/renderer.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Draws its object's renderer once more as a flat shadow, by an extra material that it appends when it starts and
/// takes away when it is destroyed. The fields may be set between adding it and the next frame.
class DynamicShadowPartner final : public Component {
public:
    static void Describe(TypeBuilder<DynamicShadowPartner>& type);

    Ref<Transform> baseTransform;  ///< The shadow lies at its height.
    Vector3 lightDirection;
    Color shadowColor = Color::clear;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Ref<Renderer> m_Renderer;
    Ref<Material> m_ShadowMat;
};

}  // namespace noxa
