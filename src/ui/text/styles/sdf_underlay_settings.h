#pragma once

#include "engine/math/color.h"

namespace noxa {

class Canvas;
class Material;
class VertexBuilder;

/// The outline or shadow of one text. It travels in the vertices, so that all texts of a font can share a material.
///
/// | channel | x | y |
/// |---|---|---|
/// | 2 | red, green, blue | alpha, (offset x + 1) / 2, (offset y + 1) / 2 |
/// | 3 | (dilate + 1) / 2, softness | ratio A, ratio C |
struct SdfUnderlaySettings {
    static void Describe(TypeBuilder<SdfUnderlaySettings>& type);

    /// Three values of 0 to 1 as digits to the base 440, and two to the base 10100. The results exceed what a float
    /// holds exactly; each digit has a margin that absorbs the rounding. Shaders decode them, so they must not change.
    static float EncodeToFloat(float a, float b, float c);
    static float EncodeToFloat(float a, float b);

    /// Makes a canvas, which may be null, send the channels to its shaders.
    static void CheckCanvasShaderChannels(Canvas* canvas);

    /// Works out the ratios, which scale face, glow and underlay so that each stays within the distance field.
    void UpdateShaderRatios(const Material& material);
    /// How many pixels of the field a quad must take in around its glyph. Updates the ratios first.
    float GetPadding(const Material& material, bool extraPadding);
    void AddSimpleSettingsToMesh(VertexBuilder& mesh) const;

    Color underlayColor = Color::clear;
    float underlayOffsetX = 0;   ///< -1 to 1.
    float underlayOffsetY = 0;   ///< -1 to 1.
    float underlayDilate = -1;   ///< -1, which is no underlay, to 1.
    float underlaySoftness = 0;  ///< 0 to 1.
    float scaleRatioA = 0;
    float scaleRatioB = 0;
    float scaleRatioC = 0;
};

}  // namespace noxa
