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

    static inline int ShadowQuality = 0;  ///< Above 0 there are no cascades, whatever the scene asks for.
    static inline bool RenderLensFlare = true;
    static inline bool RenderDistortion = true;
    static inline bool RenderReflection = true;
};

}  // namespace noxa
