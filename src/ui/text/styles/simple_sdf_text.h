/*
 * Keeps one text's underlay settings and sends each change through Change, which marks the padding
 * as stale and asks for new vertices. The work itself waits for GenerateMesh, so several setters
 * called before the next mesh cost one renewal of the padding.
 */
#pragma once

#include "engine/gui/text/sdf_text.h"
#include "ui/text/styles/sdf_underlay_settings.h"

namespace noxa {

/// A distance-field text with an outline or a shadow of its own. Its material's shader must decode
/// `SdfUnderlaySettings`.
class SimpleSdfText : public SdfText {
public:
    static void Describe(TypeBuilder<SimpleSdfText>& type);

    Color UnderlayColor() const { return m_SimpleSettings.underlayColor; }
    float UnderlayOffsetX() const { return m_SimpleSettings.underlayOffsetX; }
    float UnderlayOffsetY() const { return m_SimpleSettings.underlayOffsetY; }
    float UnderlayDilate() const { return m_SimpleSettings.underlayDilate; }
    float UnderlaySoftness() const { return m_SimpleSettings.underlaySoftness; }
    void SetUnderlayColor(Color color);
    void SetUnderlayOffsetX(float offset) { Change(m_SimpleSettings.underlayOffsetX, offset); }
    void SetUnderlayOffsetY(float offset) { Change(m_SimpleSettings.underlayOffsetY, offset); }
    void SetUnderlayDilate(float dilate) { Change(m_SimpleSettings.underlayDilate, dilate); }
    void SetUnderlaySoftness(float softness) { Change(m_SimpleSettings.underlaySoftness, softness); }

protected:
    float PaddingFor(const Material& material) override;
    void GenerateMesh(VertexBuilder& mesh) override;

private:
    template <class T>
    void Change(T& field, T value) {
        // When Assign returns false nothing is marked, so setting a value again does not rebuild
        // the mesh.
        if (!Assign(field, value)) return;
        // Raised before the rebuild is requested, so that GenerateMesh finds it set whenever it
        // runs.
        m_SimpleSettingDirty = true;
        SetVerticesDirty();
    }

    SdfUnderlaySettings m_SimpleSettings;
    // Set by Change and cleared by GenerateMesh, which renews the padding only when this is true.
    bool m_SimpleSettingDirty = false;
};

}  // namespace noxa
