#pragma once

#include "engine/gfx/shading/material.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace noxa {

/// Draws the opaque objects in front of it once more with its material, like a slide projector. The shader finds its
/// place on the slide, 0 to 1 on all axes, through the matrix "noxa_WorldToProjector"; see "Builtin/Projector".
class Projector final : public Component {
public:
    static void Describe(TypeBuilder<Projector>& type);

    static std::span<Projector* const> All();

    Matrix4 WorldToClip() const;

    Ref<Material> material;
    bool orthographic = false;
    float orthographicSize = 10;
    float fieldOfView = 60;
    float aspectRatio = 1;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    LayerMask ignoreLayers;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace noxa
