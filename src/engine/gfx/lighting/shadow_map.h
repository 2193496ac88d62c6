#pragma once

#include <array>
#include <span>

#include "engine/gfx/lighting/light.h"

namespace noxa {

class Camera;
class PipelineSettings;
class RenderContext;

/// The sun's shadows for one camera: up to four cascades in one depth texture, each around a slice of the view.
class ShadowMap {
public:
    /// With a null `sun`, or one that casts none, there are no cascades.
    void Plan(const Camera& camera, const Light* sun, const PipelineSettings& settings);
    /// What can cast a shadow into each cascade.
    std::span<const Frustum> Volumes() const { return std::span(m_Volumes).first(m_Count); }
    /// What can cast a shadow onto anything that the camera draws: its view, widened towards the sun as far as a
    /// caster in a cascade may stand from what it shades. Good while there are cascades.
    const Frustum& Reach() const { return m_Reach; }

    /// Draws the casters and sets the globals for receiving. It changes the target and the view.
    void Render(RenderContext& context);

private:
    struct Cascade {
        Vector4 sphere;
        Matrix4 view;
        Matrix4 projection;
        Rect tile;  // As a share of the texture.
    };

    Cascade Fit(const Camera& camera, Quaternion sun, float from, float to) const;
    void FitReach(const Camera& camera);
    int TilesEachSide() const { return m_Count > 1 ? 2 : 1; }

    std::array<Cascade, 4> m_Cascades;
    std::array<Frustum, 4> m_Volumes;
    Frustum m_Reach;
    size_t m_Count = 0;
    int m_Resolution = 0;
    Vector4 m_Params;
    Vector4 m_Softness;
};

}  // namespace noxa
