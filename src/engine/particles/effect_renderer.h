#pragma once

#include "engine/gfx/renderers/renderer.h"
#include "engine/gfx/resources/mesh.h"

namespace noxa {

/// A renderer whose mesh is made anew, in world space, to face each camera. It casts no shadow, and takes the default
/// particle material if it is given none.
class EffectRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<EffectRenderer>&) {}

    Geometry GeometryFor(const Camera& camera) final;

protected:
    EffectRenderer();

    /// `mesh` comes empty.
    virtual void Build(MeshData& mesh, const Camera& camera) = 0;

    void OnEnable() override;
    void Dispose() override;

private:
    Ref<Mesh> m_Mesh;
};

}  // namespace noxa
