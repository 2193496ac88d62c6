/*
 * Gives each element a mesh of its own, hands it to the mesh filter and keeps the renderer's
 * sorting in step with the render order. Derived classes fill the mesh in UpdateDirty, mostly
 * through AddQuad. Both the element's late update and a layout pass call UpdateSelfLayoutDirty;
 * whichever comes first does the work, and the other finds the element up to date.
 */
#include "ui/hud/hud_mesh_base.h"

#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/mesh.h"

namespace noxa {

void Describe(TypeBuilder<HudImageRenderOrder>& type) {
    using enum HudImageRenderOrder;
    type.Constant("Back", Back).Constant("Normal", Normal).Constant("Front", Front);
    // Bubble1 is Front + 1 = 3 and Bubble11 is 13, so the loop has to match the enum when values
    // are added.
    for (int bubble = 1; bubble <= 11; ++bubble) {
        type.Constant("Bubble" + std::to_string(bubble), HudImageRenderOrder{static_cast<int>(Front) + bubble});
    }
}

void HudMeshBase::Describe(TypeBuilder<HudMeshBase>& type) {
    using Self = HudMeshBase;
    // These setters go through Change, so a write from a script or from stored data also asks for
    // a rebuild.
    DescribeShape<&Self::m_Color>(type, "color");
    DescribeShape<&Self::m_ShowShadow>(type, "showshadow");
    DescribeShape<&Self::m_ShadowColor>(type, "shadowcolor");
    DescribeShape<&Self::m_ShadowDistance>(type, "shadowdistance");
    type.Field("dirty", &Self::dirty, Scripted)
        .Property("renderOrder", &Self::RenderOrder, &Self::SetRenderOrder, Stored | Scripted)
        .Property("mesh", &Self::GetMesh, Scripted)
        .Property("meshRenderer", &Self::GetMeshRenderer, Scripted)
        .Property("meshFilter", &Self::GetMeshFilter, Scripted)
        .Method("UpdateDirty", &Self::UpdateDirty, Scripted)
        .Method("SetColor", &Self::SetColor, Scripted)
        .Method("UpdateRendererSortOrder", &Self::UpdateRendererSortOrder, Scripted);
}

void HudMeshBase::UpdateSelfLayoutDirty() {
    if (!dirty) return;
    UpdateDirty();
    // Cleared last, so marks made during the rebuild itself are dropped too.
    dirty = false;
}

void HudMeshBase::SetRenderOrder(HudImageRenderOrder order) {
    // Setting the same order again leaves the renderer untouched.
    if (std::exchange(m_RenderOrder, order) != order) UpdateRendererSortOrder();
}

void HudMeshBase::UpdateRendererSortOrder() {
    MeshRenderer* renderer = GetMeshRenderer();
    if (!renderer) return;
    renderer->SetSortingLayerName("UICover");
    // The enum's numeric value is the sorting order, so reordering its entries changes what covers
    // what.
    renderer->sortingOrder = static_cast<int>(m_RenderOrder);
}

Mesh* HudMeshBase::GetMesh() const {
    return m_Mesh.Get();
}

MeshRenderer* HudMeshBase::GetMeshRenderer() const {
    return Owner().GetComponent<MeshRenderer>();
}

MeshFilter* HudMeshBase::GetMeshFilter() const {
    return Owner().GetComponent<MeshFilter>();
}

void HudMeshBase::AddQuad(MeshData& mesh, Rect place, Rect uv, Rect cornerUvs, Color color) {
    // Has to come before the corners are added: the count of positions is then the index of the
    // quad's first vertex, 0 for the first quad and 4 for the second.
    mesh.AddQuadIndices(mesh.positions.size());
    for (const Vector2& corner : {Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)}) {
        // Corner (0, 1) of a rectangle from (-4, -1) to (4, 1) is (-4, 1), its top left.
        const auto of = [corner](const Rect& rect) { return rect.Min() + rect.Size() * corner; };
        mesh.positions.emplace_back(of(place), 0);
        mesh.uvs[0].emplace_back(of(uv), of(cornerUvs));
        mesh.colors.push_back(Color32::From(color));
    }
}

void HudMeshBase::OnCreate() {
    m_Mesh = Create<Mesh>();
    m_Mesh->SetName(Name());
    if (MeshFilter* filter = GetMeshFilter()) filter->sharedMesh = m_Mesh;
    UpdateRendererSortOrder();
    // An update before this point had no mesh to fill, yet cleared the flag.
    dirty = true;
}

void HudMeshBase::OnDestroy() {
    // The mesh was created by this element, which therefore also has to destroy it.
    if (m_Mesh) m_Mesh->Destroy();
}

}  // namespace noxa
