/*
 * Writes a text's own underlay into its vertices whenever its mesh is generated. After a change of
 * settings GenerateMesh first renews the padding, since the base class builds the quads with it,
 * and then adds the packed settings to the finished mesh.
 */
#include "ui/text/styles/simple_sdf_text.h"

#include "engine/gui/canvas/canvas.h"

namespace noxa {

void SimpleSdfText::Describe(TypeBuilder<SimpleSdfText>& type) {
    using Self = SimpleSdfText;
    type.Field("m_SimpleSettings", &Self::m_SimpleSettings, Stored)
        .Property("underlayColor", &Self::UnderlayColor, &Self::SetUnderlayColor, Scripted)
        .Property("underlayOffsetX", &Self::UnderlayOffsetX, &Self::SetUnderlayOffsetX, Scripted)
        .Property("underlayOffsetY", &Self::UnderlayOffsetY, &Self::SetUnderlayOffsetY, Scripted)
        .Property("underlayDilate", &Self::UnderlayDilate, &Self::SetUnderlayDilate, Scripted)
        .Property("underlaySoftness", &Self::UnderlaySoftness, &Self::SetUnderlaySoftness, Scripted);
}

void SimpleSdfText::SetUnderlayColor(Color color) {
    // Compared with a tolerance, so a colour that differs only by rounding causes no rebuild.
    if (!Approximately(color.ToVector(), UnderlayColor().ToVector())) Change(m_SimpleSettings.underlayColor, color);
}

// Also refreshes the ratios in the settings, which AddSimpleSettingsToMesh writes out later.
float SimpleSdfText::PaddingFor(const Material& material) {
    return m_SimpleSettings.GetPadding(material, ExtraPadding());
}

void SimpleSdfText::GenerateMesh(VertexBuilder& mesh) {
    if (std::exchange(m_SimpleSettingDirty, false)) SetPadding(PaddingFor(GetMaterial()));
    SdfText::GenerateMesh(mesh);
    // An empty mesh ends here, so a text with nothing to draw does not add channels to its canvas.
    if (mesh.VertexCount() == 0) return;

    SdfUnderlaySettings::CheckCanvasShaderChannels(GetCanvas());
    if (IsActiveAndEnabled()) m_SimpleSettings.AddSimpleSettingsToMesh(mesh);
}

}  // namespace noxa
