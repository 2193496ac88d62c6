/*
 * Refills one lazily created mesh through Build on each GeometryFor call, so the geometry returned
 * for one camera is overwritten by the next call.
 */
#include "engine/particles/effect_renderer.h"

#include "engine/gfx/shading/material.h"
#include "engine/scene/scene_object.h"

namespace noxa {

EffectRenderer::EffectRenderer() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
}

Renderer::Geometry EffectRenderer::GeometryFor(const Camera& camera) {
    if (!m_Mesh) m_Mesh = Create<Mesh>();
    MeshData& mesh = m_Mesh->Edit();
    mesh.Clear();
    Build(mesh, camera);
    // The identity matrix fits vertices already in world space; without indices the mesh is null.
    return {mesh.indices.empty() ? nullptr : m_Mesh.Get(), Matrix4(1)};
}

void EffectRenderer::OnEnable() {
    Renderer::OnEnable();
    if (SharedMaterials().empty()) SetSharedMaterial(Material::DefaultParticle());
}

void EffectRenderer::Dispose() {
    Renderer::Dispose();
    if (m_Mesh) m_Mesh->DestroyImmediate();
}

}  // namespace noxa
