#pragma once

#include <vector>

#include "engine/assets/asset.h"

namespace noxa {

class RendererData;

enum class ShadowCascades { None, Two, Four };
void Describe(TypeBuilder<ShadowCascades>& type);

/// How the pipeline draws. Changes count from the next camera on.
class PipelineSettings final : public Asset {
public:
    static void Describe(TypeBuilder<PipelineSettings>& type);

    Ref<RendererData> renderer;
    float renderScale = 1;             ///< Of the cameras that draw to the screen; 0.1 to 2.
    float dynamicResolutionScale = 1;  ///< A further factor for the cameras that allow it.
    int msaaSamples = 1;
    bool supportsHdr = false;
    bool depthTexture = false;
    bool opaqueTexture = false;

    float shadowDistance = 50;
    ShadowCascades shadowCascades = ShadowCascades::None;
    int shadowResolution = 1024;
    /// In texels of the shadow map.
    float shadowDepthBias = 1;
    float shadowNormalBias = 1;
};

struct QualityLevel {
    static void Describe(TypeBuilder<QualityLevel>& type);

    std::string name;
    Ref<PipelineSettings> pipeline;  ///< Empty leaves the settings as they are.
    int pixelLightCount = 4;
    int textureLimit = 0;
    float lodBias = 1;
};

/// The levels that a package offers, as the asset "quality" of its resources.
class QualityLevels final : public Asset {
public:
    static void Describe(TypeBuilder<QualityLevels>& type);

    std::vector<QualityLevel> levels;
    int startLevel = 0;
};

/// The quality in force. A package without levels has "Low", "Medium" and "High", and starts with the last.
class Quality {
public:
    static void Describe(TypeBuilder<Quality>& type);

    static std::vector<std::string> Names();
    static int Level();
    /// Sets the values below, and the pipeline's settings, to those of the nearest level that there is.
    static void SetLevel(int level);

    /// How many point lights an object gets per pixel.
    static int PixelLightCount();
    static void SetPixelLightCount(int count);
    /// How many of its largest levels each texture with mipmaps does without.
    static int TextureLimit();
    static void SetTextureLimit(int levels);
    /// Above 1, detailed levels are kept for longer.
    static float LodBias();
    static void SetLodBias(float bias);

    /// At first the asset "pipeline" of the package's resources, or the defaults. `RenderPipeline` has the setter.
    static PipelineSettings& Pipeline();

private:
    friend class RenderPipeline;

    static void SetPipeline(PipelineSettings& settings);
};

}  // namespace noxa
