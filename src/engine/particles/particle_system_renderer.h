#pragma once

#include "engine/particles/effect_renderer.h"

namespace noxa {

/// Draws the particles of its object's system as squares that face the camera, the farthest first. Its first material
/// is for the particles and its second for their trails.
class ParticleSystemRenderer final : public EffectRenderer {
public:
    static void Describe(TypeBuilder<ParticleSystemRenderer>& type);

    Material* TrailMaterial() const;
    void SetTrailMaterial(Ref<Material> material);

    Bounds WorldBounds() const override;

private:
    void Build(MeshData& mesh, const Camera& camera) override;
};

}  // namespace noxa
