#include "rendering/quality/render_quality.h"

#include "engine/gfx/pipeline/quality.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/application.h"

namespace noxa {

void RenderQuality::Describe(TypeBuilder<RenderQuality>& type) {
    type.StaticProperty("TargetFrameRate", &TargetFrameRate, &SetTargetFrameRate, Scripted)
        .StaticProperty("ScreenResolution", &ScreenResolution, &SetScreenResolution, Scripted)
        .StaticProperty("QualityLevel", &QualityLevel, &SetQualityLevel, Scripted)
        .StaticProperty("TextureQuality", &TextureQuality, &SetTextureQuality, Scripted)
        .StaticField("ShadowQuality", &ShadowQuality, Scripted)
        .StaticField("RenderLensFlare", &RenderLensFlare, Scripted)
        .StaticField("RenderDistortion", &RenderDistortion, Scripted)
        .StaticField("RenderReflection", &RenderReflection, Scripted);
}

int RenderQuality::TargetFrameRate() {
    return Application::TargetFrameRate();
}

void RenderQuality::SetTargetFrameRate(int rate) {
    Application::SetTargetFrameRate(rate);
}

float RenderQuality::ScreenResolution() {
    return Quality::Pipeline().renderScale;
}

void RenderQuality::SetScreenResolution(float scale) {
    Quality::Pipeline().renderScale = scale;
}

int RenderQuality::QualityLevel() {
    return Quality::Level();
}

void RenderQuality::SetQualityLevel(int level) {
    Quality::SetLevel(level);
}

int RenderQuality::TextureQuality() {
    return Quality::TextureLimit();
}

void RenderQuality::SetTextureQuality(int droppedLevels) {
    Quality::SetTextureLimit(droppedLevels);
}

}  // namespace noxa
