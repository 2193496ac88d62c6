#pragma once

#include "engine/gfx/post/volume_component.h"
#include "engine/gfx/resources/render_texture.h"
#include "engine/gfx/shading/material.h"

namespace noxa {

class RenderContext;

/// A glow around what is bright. The share of each pixel that glows is the global "_SceneBloomFactor" (1 while it has
/// never been set) plus the red of the global texture "_PostProcessParam".
class Bloom final : public VolumeComponent {
public:
    static void Describe(TypeBuilder<Bloom>& type);

    bool IsActive() const override { return active && intensity.Get() > 0; }

    FloatParameter threshold{0.9f, 0, kInfinity};
    FloatParameter intensity{0, 0, kInfinity};
    FloatParameter scatter{0.7f, 0, 1};
    ColorParameter tint{Color::white};
};

/// Grades colours by a table: n squares of n by n pixels side by side, with red rising to the right within a square,
/// green upwards, and blue from square to square.
class ColorLookup final : public VolumeComponent {
public:
    static void Describe(TypeBuilder<ColorLookup>& type);

    bool IsActive() const override;

    TextureParameter texture;
    FloatParameter contribution{1, 0, 1};
};

/// Draws the engine's own effects as the volume stack has them.
class PostProcessor {
public:
    static bool HasWork();

    /// `area` is a share of the destination.
    void Apply(RenderContext& context, RenderTexture& source, RenderTexture& destination, Rect area);

private:
    /// The result is a temporary texture.
    RenderTexture& Glow(RenderContext& context, RenderTexture& source, const Bloom& bloom);

    Ref<Material> m_Bloom;
    Ref<Material> m_Compose;
};

}  // namespace noxa
