#pragma once

#include "ui/hud/hud_mesh_base.h"

namespace noxa {

class Font;

/// One line of text, centred on its object, with a shadow on all four sides. A renderer without a material gets the
/// font's own; one with another gets the font's texture as "_MainTex" in its property block, so that a marker can
/// draw its text with the depth test and queue of its other parts. A change does not make the layout above it dirty.
class HudTextMesh final : public HudMeshBase {
public:
    static void Describe(TypeBuilder<HudTextMesh>& type);

    /// One blank in place of the empty text.
    std::string GetText() const { return m_Text.empty() ? " " : m_Text; }
    void SetText(std::string text) { Change(m_Text, std::move(text)); }
    void SetFont(Ref<Font> font);

    void UpdateDirty() override;

private:
    void OnCreate() override;
    void Build(MeshData& mesh);

    std::string m_Text;
    Ref<Font> m_Font;
    int m_FontSize = 32;
    int m_CharacterSpace = 0;
};

}  // namespace noxa
