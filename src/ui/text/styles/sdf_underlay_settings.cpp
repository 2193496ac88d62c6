/*
 * Packs a text's underlay into two vertex channels and works out how far its quads must reach to
 * show it. UpdateShaderRatios combines the material's face values with the underlay and stores the
 * ratios. GetPadding refreshes them and then uses them. AddSimpleSettingsToMesh writes ratios A
 * and C as they stand, so one of the other two must have run since the last change of settings or
 * material.
 */
#include "ui/text/styles/sdf_underlay_settings.h"

#include "engine/gfx/shading/material.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/graphics/vertex_builder.h"

namespace noxa {

namespace {

constexpr int kRequiredChannels = ShaderChannels::kTexCoord1 | ShaderChannels::kTexCoord2 | ShaderChannels::kTexCoord3;
constexpr float kExtraPadding = 4;

/// Unsigned, so that a value far out of range wraps.
float PackDigits(std::initializer_list<float> values, float scale, uint32_t margin, uint32_t base) {
    uint32_t packed = 0;
    for (const float value : values)
        packed = packed * base + static_cast<uint32_t>(TruncateToInt(value * scale)) + margin;
    return static_cast<float>(static_cast<int32_t>(packed));
}

/// What a text material says of the shape of its glyphs; 0 for what it lacks.
struct FaceValues {
    explicit FaceValues(const Material& material) {
        const auto value = [&](const char* name) { return material.GetFloat(PropertyId(name)); };
        gradientScale = value("_GradientScale");
        dilate = value("_FaceDilate");
        // The heavier of the two weights counts, so the room suffices for normal and bold glyphs
        // alike.
        weight = std::max(value("_WeightNormal"), value("_WeightBold")) / 4;
        outline = value("_OutlineWidth") + value("_OutlineSoftness");
        glow = value("_GlowOffset") + value("_GlowOuter");
        hasGlow = material.HasProperty(PropertyId("_GlowOffset"));
        glows = hasGlow && material.IsKeywordEnabled(PropertyId("GLOW"));
        // The test of the gradient scale also keeps the ratios from dividing by 0; without ratios,
        // those that are worked out become 1.
        usesRatios = !material.IsKeywordEnabled(PropertyId("NO_RATIOS")) && gradientScale > 0;
    }

    float gradientScale, dilate, weight, outline, glow;
    bool hasGlow, glows, usesRatios;
};

}  // namespace

void SdfUnderlaySettings::Describe(TypeBuilder<SdfUnderlaySettings>& type) {
    using Self = SdfUnderlaySettings;
    type.Field("underlayColor", &Self::underlayColor, Stored)
        .Field("underlayOffsetX", &Self::underlayOffsetX, Stored)
        .Field("underlayOffsetY", &Self::underlayOffsetY, Stored)
        .Field("underlayDilate", &Self::underlayDilate, Stored)
        .Field("underlaySoftness", &Self::underlaySoftness, Stored)
        .Field("scaleRatioA", &Self::scaleRatioA, Stored)
        .Field("scaleRatioB", &Self::scaleRatioB, Stored)
        .Field("scaleRatioC", &Self::scaleRatioC, Stored);
}

float SdfUnderlaySettings::EncodeToFloat(float a, float b, float c) {
    // Digits run from 20 to 420, which leaves a margin at both ends of the base. (1, 0, 0.5) gives
    // the digits 420, 20 and 220, packed as 420 * 440 * 440 + 20 * 440 + 220 = 81321020.
    return PackDigits({a, b, c}, 400, 20, 440);
}

float SdfUnderlaySettings::EncodeToFloat(float a, float b) {
    // Digits run from 50 to 10050 here, so the largest result, 101515050, still fits a signed
    // 32-bit integer.
    return PackDigits({a, b}, 10000, 50, 10100);
}

void SdfUnderlaySettings::CheckCanvasShaderChannels(Canvas* canvas) {
    if (!canvas || (canvas->AdditionalShaderChannels() & kRequiredChannels) == kRequiredChannels) return;
    canvas->SetAdditionalShaderChannels(canvas->AdditionalShaderChannels() | kRequiredChannels);
}

void SdfUnderlaySettings::UpdateShaderRatios(const Material& material) {
    const FaceValues face(material);
    // Divides the room by what an effect wants, but by no less than 1 gradient scale. With a scale
    // of 10 and a room of 9, a wish of 0.5 gives 0.9, and one of 1.8 gives 0.5.
    const auto ratio = [&](float room, float wanted) {
        return face.usesRatios ? room / (face.gradientScale * std::max(1.f, wanted)) : 1;
    };
    const float field = face.gradientScale - 1;
    const float grown = face.dilate + face.weight;
    // What the grown face leaves of the field for glow and underlay. A scale of 10 and a growth of
    // 0.25 leave 9 - 2.25 = 6.75; a face that fills the field leaves 0.
    const float range = std::max(0.f, field - field * grown);
    const float offset = std::max(std::abs(underlayOffsetX), std::abs(underlayOffsetY));

    scaleRatioA = ratio(field, grown + face.outline);
    // Without the glow property ratio B keeps its old value, which GetPadding then does not read.
    if (face.hasGlow) scaleRatioB = ratio(range, face.glow);
    scaleRatioC = ratio(range, underlaySoftness + underlayDilate + offset);
}

float SdfUnderlaySettings::GetPadding(const Material& material, bool extraPadding) {
    UpdateShaderRatios(material);
    const FaceValues face(material);
    const float dilate = scaleRatioA * face.dilate;
    const float uniform = dilate + std::max(scaleRatioA * face.outline, face.glows ? scaleRatioB * face.glow : 0);

    // The side that the underlay is moved towards needs the most.
    const float offset = std::max(std::abs(underlayOffsetX), std::abs(underlayOffsetY));
    // With the default dilate of -1, no softness, no offset and a face dilate of 0, the sum is
    // negative and becomes 0, so an absent underlay asks for no room.
    const float underlay = std::max(0.f, dilate + scaleRatioC * (underlayDilate + underlaySoftness + offset));
    // The need is a share of the gradient scale, capped at the whole of it: 0.4 at a scale of 10
    // gives 4.5. Extra padding lifts the sum to 4 or more, so it yields the full scale plus 0.5.
    return std::min(std::max(underlay, uniform) + (extraPadding ? kExtraPadding : 0), 1.f) * face.gradientScale + 0.5f;
}

void SdfUnderlaySettings::AddSimpleSettingsToMesh(VertexBuilder& mesh) const {
    // The client draws in gamma space, where shaders expect the colour to have been converted all the same.
    const Color color = underlayColor.Gamma();
    // Alpha comes from the unconverted colour. The offsets are moved from -1 to 1 into the 0 to 1
    // that the encoder takes, so -0.5 becomes 0.25.
    const Vector4 look(EncodeToFloat(color.r, color.g, color.b),
                       EncodeToFloat(underlayColor.a, (underlayOffsetX + 1) / 2, (underlayOffsetY + 1) / 2), 0, 0);
    const Vector4 shape(EncodeToFloat((underlayDilate + 1) / 2, underlaySoftness),
                        EncodeToFloat(scaleRatioA, scaleRatioC), 0, 0);
    for (UiVertex& vertex : mesh.Vertices()) {
        vertex.uv2 = look;
        vertex.uv3 = shape;
    }
}

}  // namespace noxa
