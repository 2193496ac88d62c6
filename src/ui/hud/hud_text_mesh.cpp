/*
 * Turns a string into one quad per glyph, plus four for its shadow, and centres the result on the
 * object. A rebuild first has the font prepare the glyphs, then builds the mesh from them, and
 * last sees to it that the renderer draws with the font's texture. When a font rebuilds its
 * texture, the texts that use it become dirty, because their texture coordinates may no longer
 * fit.
 */
#include "ui/hud/hud_text_mesh.h"

#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gui/text/font.h"

namespace noxa {
namespace {

struct ScratchBlock : PropertyBlock {};

}  // namespace

void HudTextMesh::Describe(TypeBuilder<HudTextMesh>& type) {
    DescribeShape<&HudTextMesh::m_Font>(type, "font");
    DescribeShape<&HudTextMesh::m_FontSize>(type, "fontSize");
    DescribeShape<&HudTextMesh::m_CharacterSpace>(type, "characterSpace");
    type.Property("text", &HudTextMesh::GetText, &HudTextMesh::SetText, Stored | Scripted);
}

void HudTextMesh::SetFont(Ref<Font> font) {
    Change(m_Font, font);
}

void HudTextMesh::OnCreate() {
    HudMeshBase::OnCreate();
    Font::TextureRebuilt().Connect(this, [this](Font& font) {
        // If the font raises this while UpdateDirty requests characters, the mark is cleared
        // afterwards, which does no harm: Build reads the glyphs after the request.
        if (m_Font == &font) dirty = true;
    });
}

void HudTextMesh::UpdateDirty() {
    if (!m_Font || !GetMesh()) return;
    // All glyphs first, since making room for one may move the others.
    if (m_Font->IsDynamic()) m_Font->RequestCharacters(GetText(), m_FontSize);
    Build(GetMesh()->Edit());
    MeshRenderer* renderer = GetMeshRenderer();
    if (!renderer) return;
    if (!renderer->SharedMaterial()) renderer->SetSharedMaterial(m_Font->GetMaterial());
    // A material of the template's own, such as the one the rest of a plate draws with, is given the glyphs.
    if (renderer->SharedMaterial() != &m_Font->GetMaterial()) {
        PropertyBlock& block = Service<ScratchBlock>();
        // Starts from the renderer's present values, so that setting the texture keeps the others.
        renderer->GetPropertyBlock(block);
        block.SetTexture(shader_ids::kMainTex, m_Font->GetTexture());
        renderer->SetPropertyBlock(block);
    }
}

void HudTextMesh::Build(MeshData& mesh) {
    // A dynamic font supplies glyphs at the wanted size. Others are stretched: size 32 from a font
    // of size 16 gives 2. The lower limit of 1 avoids a division by zero.
    const float scale = m_Font->IsDynamic() ? 1 : float(m_FontSize) / std::max(m_Font->FontSize(), 1);
    mesh.Clear();
    float pen = 0;
    for (const char32_t character : text::Decode(GetText())) {
        const std::optional<Glyph> glyph = m_Font->GetGlyph(character, m_FontSize);
        // A character without a glyph leaves no gap either, as the pen stays put.
        if (!glyph) continue;
        const auto add = [&](Vector2 offset, Color color) {
            const Vector2 shift = offset * scale + Vector2(pen, 0);
            AddQuad(mesh, Rect::MinMax(glyph->box.Min() * scale + shift, glyph->box.Max() * scale + shift), glyph->uv,
                    {}, color);
        };
        // The shadow quads go in first, so that the glyph is drawn over them.
        if (m_ShowShadow) {
            for (const Vector2& side : {Vector2(1, 0), Vector2(0, 1), Vector2(-1, 0), Vector2(0, -1)})
                add(side * m_ShadowDistance, m_ShadowColor);
        }
        add({}, m_Color);
        // The character space is not scaled: an advance of 10 at scale 2 with space 1 moves the
        // pen by 21.
        pen += scale * glyph->advance + m_CharacterSpace;
    }

    bounds = {};
    for (const Vector3& position : mesh.positions) bounds.Encapsulate(position);
    // A text from 0 to 40 then runs from -20 to 20.
    for (Vector3& position : mesh.positions) position -= bounds.center;
    // A layout works in the parent's units, so the object's own scale has to be counted in.
    bounds.extents *= GetTransform().LocalScale();
}

}  // namespace noxa
