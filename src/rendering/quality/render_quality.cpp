/*
 * Gives scripts one place to read and set quality. Frame rate, render scale, quality level and
 * texture limit are forwarded to the engine, which holds their values. Shadow quality and the
 * three render switches live in one shared `Switches` object, and setting them only stores a value
 * for others to read.
 */
#include "rendering/quality/render_quality.h"

#include "engine/core/service.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/application.h"

namespace noxa {

void RenderQuality::Describe(TypeBuilder<RenderQuality>& type) {
    type.StaticProperty("TargetFrameRate", &TargetFrameRate, &SetTargetFrameRate, Scripted)
        .StaticProperty("ScreenResolution", &ScreenResolution, &SetScreenResolution, Scripted)
        .StaticProperty("QualityLevel", &QualityLevel, &SetQualityLevel, Scripted)
        .StaticProperty("TextureQuality", &TextureQuality, &SetTextureQuality, Scripted)
        .StaticProperty("ShadowQuality", &ShadowQuality, &SetShadowQuality, Scripted)
        .StaticProperty("RenderLensFlare", &RenderLensFlare, &SetRenderLensFlare, Scripted)
        .StaticProperty("RenderDistortion", &RenderDistortion, &SetRenderDistortion, Scripted)
        .StaticProperty("RenderReflection", &RenderReflection, &SetRenderReflection, Scripted);
}

namespace {

// These defaults hold until a script sets something: everything is drawn, and cascades are left to
// the scene.
struct Switches {
    int shadowQuality = 0;
    bool renderLensFlare = true;
    bool renderDistortion = true;
    bool renderReflection = true;
};

// Returns a reference to the one shared object, so the setters below write through it.
Switches& Switched() {
    return Service<Switches>();
}

}  // namespace

int RenderQuality::ShadowQuality() {
    return Switched().shadowQuality;
}

// A higher number means less, not more. `ScenePerformanceManager::Update` reads it in every frame,
// so going from 0 to 1 turns cascades off at its next run, and going back to 0 restores the
// scene's own choice.
void RenderQuality::SetShadowQuality(int quality) {
    Switched().shadowQuality = quality;
}

bool RenderQuality::RenderLensFlare() {
    return Switched().renderLensFlare;
}

// Nobody is notified; a reader sees the new value the next time it asks.
void RenderQuality::SetRenderLensFlare(bool render) {
    Switched().renderLensFlare = render;
}

bool RenderQuality::RenderDistortion() {
    return Switched().renderDistortion;
}

void RenderQuality::SetRenderDistortion(bool render) {
    Switched().renderDistortion = render;
}

bool RenderQuality::RenderReflection() {
    return Switched().renderReflection;
}

void RenderQuality::SetRenderReflection(bool render) {
    Switched().renderReflection = render;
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
    // Changes the same pipeline settings object into which `ScenePerformanceManager` writes its
    // shadow values, but a different field, so neither overwrites the other.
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

// Here too a higher number means lower quality: with 1, a texture of 1024 texels a side starts at
// its 512 level.
void RenderQuality::SetTextureQuality(int droppedLevels) {
    Quality::SetTextureLimit(droppedLevels);
}

}  // namespace noxa
