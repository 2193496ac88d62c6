/*
 * Draws distance-field text through a mesh renderer instead of a canvas. Once the base has built
 * its geometry, OnMeshBuilt copies it into a mesh that this component keeps, hands that to the
 * object's MeshFilter and sets the main texture on the renderer. The material takes its own way
 * there, through SetMaterialDirty.
 */
#include "engine/gui/text/world_sdf_text.h"

#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/material.h"

namespace noxa {

namespace {

constexpr float kUnitsPerPoint = 0.1f;

}  // namespace

void WorldSdfText::Describe(TypeBuilder<WorldSdfText>& type) {
    type.Property("renderer", &WorldSdfText::GetRenderer, Scripted);
}

MeshRenderer& WorldSdfText::GetRenderer() const {
    return Owner().GetOrAddComponent<MeshRenderer>();
}

TextSettings WorldSdfText::GetSettings() const {
    TextSettings settings = SdfText::GetSettings();
    settings.unitsPerPoint = kUnitsPerPoint;
    // A spacing of 5 becomes 0.5, in step with unitsPerPoint.
    settings.characterSpacing *= kUnitsPerPoint;
    return settings;
}

void WorldSdfText::SetMaterialDirty() {
    SdfText::SetMaterialDirty();
    if (IsActiveAndEnabled()) GetRenderer().SetSharedMaterial(GetMaterial());
}

void WorldSdfText::OnDisable() {
    SdfText::OnDisable();
    // The renderer stays on the object, so the mesh is emptied to leave it nothing to draw.
    if (m_Mesh) m_Mesh->Clear();
}

void WorldSdfText::OnDestroy() {
    if (m_Mesh) m_Mesh->Destroy();
}

void WorldSdfText::OnMeshBuilt() {
    if (!IsActiveAndEnabled()) return;
    if (!m_Mesh) m_Mesh = Create<Mesh>();
    MeshData& data = m_Mesh->Edit();
    data.Clear();
    Geometry().AppendTo(data, Matrix4(1), Tint(), ShaderChannels::kTexCoord1 | ShaderChannels::kTexCoord2 | ShaderChannels::kTexCoord3);
    Owner().GetOrAddComponent<MeshFilter>().sharedMesh = m_Mesh;

    MeshRenderer& renderer = GetRenderer();
    // The block is read first, so that writing it back keeps the properties already set on it.
    PropertyBlock block;
    renderer.GetPropertyBlock(block);
    block.SetTexture(shader_ids::kMainTex, MainTexture());
    renderer.SetPropertyBlock(block);
}

}  // namespace noxa
