#pragma once

#include "engine/core/object.h"

namespace noxa {

/// The quality switches that scripts set.
struct RenderQuality {
    static void Describe(TypeBuilder<RenderQuality>& type);

    // These four are the engine's own values.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);
    /// The share of the screen's resolution at which the cameras draw.
    static float ScreenResolution();
    static void SetScreenResolution(float scale);
    static int QualityLevel();
    static void SetQualityLevel(int level);
    /// How many of their largest levels textures do without.
    static int TextureQuality();
    static void SetTextureQuality(int droppedLevels);

    // These last as long as the application.
    /// Above 0 there are no cascades, whatever the scene asks for.
    static int ShadowQuality();
    static void SetShadowQuality(int quality);
    static bool RenderLensFlare();
    static void SetRenderLensFlare(bool render);
    static bool RenderDistortion();
    static void SetRenderDistortion(bool render);
    static bool RenderReflection();
    static void SetRenderReflection(bool render);
};

}  // namespace noxa
