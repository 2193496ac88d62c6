/*
 * Keeps the quality levels on offer and the values in force, and registers these types' fields and
 * properties by name. One shared state takes its levels from the package's resources or falls back
 * on three built-in ones, then copies the chosen level into a working set. The getters and setters
 * of single values work on that copy, so the list stays as loaded and choosing a level again
 * discards such changes. The pipeline settings are held apart from the copy, because a level may
 * bring none.
 */
#include "engine/gfx/pipeline/quality.h"

#include "engine/assets/bundle.h"
#include "engine/core/service.h"
#include "engine/gfx/pipeline/renderer_feature.h"

namespace noxa {
namespace {

template <class T>
T* LoadResource(std::string_view name) {
    Bundle* resources = Bundle::Resources();
    return resources ? resources->Load<T>(name) : nullptr;
}

struct QualityState {
    // The members' initializers run before this body, so the built-in levels and index 2 stand
    // unless the asset replaces both.
    QualityState() : pipeline(LoadResource<PipelineSettings>("pipeline")) {
        const QualityLevels* offered = LoadResource<QualityLevels>("quality");
        // An empty list is passed over: the clamp in `Choose` needs at least one level to index.
        if (offered && !offered->levels.empty()) {
            levels = offered->levels;
            level = offered->startLevel;
        }
        // Needed without an asset too, as it fills `inForce`. A stored start level out of range is
        // clamped here: 5 among two levels becomes 1.
        Choose(level);
    }

    void Choose(int wanted) {
        // With the three built-in levels, 7 becomes 2 and -1 becomes 0.
        level = Clamp(wanted, 0, static_cast<int>(levels.size()) - 1);
        inForce = levels[level];
        // A level without settings keeps those of the level before, or those given to
        // `SetPipeline`, so the result can depend on the order in which levels were chosen.
        if (inForce.pipeline) pipeline = inForce.pipeline;
    }

    // "High" names no values and so takes the defaults of `QualityLevel`: 4 lights, no texture
    // limit and a bias of 1.
    std::vector<QualityLevel> levels{{"Low", {}, 0, 0, 0.5f}, {"Medium", {}, 2, 0, 0.75f}, {"High"}};
    int level = 2;
    QualityLevel inForce;
    // May be null until `Quality::Pipeline` is first called.
    Ref<PipelineSettings> pipeline;
};

QualityState& State() {
    return Service<QualityState>();
}

}  // namespace

void Describe(TypeBuilder<ShadowCascades>& type) {
    using enum ShadowCascades;
    type.Constant("None", None).Constant("Two", Two).Constant("Four", Four);
}

void PipelineSettings::Describe(TypeBuilder<PipelineSettings>& type) {
    type.Field("renderer", &PipelineSettings::renderer, Stored)
        .Field("renderScale", &PipelineSettings::renderScale, Stored | Scripted)
        .Field("dynamicResolutionScale", &PipelineSettings::dynamicResolutionScale, Stored | Scripted)
        .Field("msaaSamples", &PipelineSettings::msaaSamples, Stored | Scripted)
        .Field("supportsHDR", &PipelineSettings::supportsHdr, Stored | Scripted)
        .Field("depthTexture", &PipelineSettings::depthTexture, Stored | Scripted)
        .Field("opaqueTexture", &PipelineSettings::opaqueTexture, Stored | Scripted)
        .Field("shadowDistance", &PipelineSettings::shadowDistance, Stored | Scripted)
        .Field("shadowCascades", &PipelineSettings::shadowCascades, Stored | Scripted)
        .Field("shadowResolution", &PipelineSettings::shadowResolution, Stored | Scripted)
        .Field("shadowDepthBias", &PipelineSettings::shadowDepthBias, Stored | Scripted)
        .Field("shadowNormalBias", &PipelineSettings::shadowNormalBias, Stored | Scripted);
}

void QualityLevel::Describe(TypeBuilder<QualityLevel>& type) {
    type.Field("name", &QualityLevel::name, Stored)
        .Field("pipeline", &QualityLevel::pipeline, Stored)
        .Field("pixelLightCount", &QualityLevel::pixelLightCount, Stored)
        .Field("textureLimit", &QualityLevel::textureLimit, Stored)
        .Field("lodBias", &QualityLevel::lodBias, Stored);
}

void QualityLevels::Describe(TypeBuilder<QualityLevels>& type) {
    type.Field("levels", &QualityLevels::levels, Stored).Field("startLevel", &QualityLevels::startLevel, Stored);
}

void Quality::Describe(TypeBuilder<Quality>& type) {
    type.StaticProperty("names", &Names, Scripted)
        .StaticProperty("level", &Level, &SetLevel, Scripted)
        .StaticProperty("pixelLightCount", &PixelLightCount, &SetPixelLightCount, Scripted)
        .StaticProperty("textureLimit", &TextureLimit, &SetTextureLimit, Scripted)
        .StaticProperty("lodBias", &LodBias, &SetLodBias, Scripted)
        .StaticProperty("pipeline", &Pipeline, Scripted);
}

std::vector<std::string> Quality::Names() {
    std::vector<std::string> names;
    for (const QualityLevel& level : State().levels) names.push_back(level.name);
    return names;
}

int Quality::Level() {
    return State().level;
}

void Quality::SetLevel(int level) {
    State().Choose(level);
}

int Quality::PixelLightCount() {
    return State().inForce.pixelLightCount;
}

void Quality::SetPixelLightCount(int count) {
    State().inForce.pixelLightCount = std::max(count, 0);
}

int Quality::TextureLimit() {
    return State().inForce.textureLimit;
}

void Quality::SetTextureLimit(int levels) {
    State().inForce.textureLimit = std::max(levels, 0);
}

float Quality::LodBias() {
    return State().inForce.lodBias;
}

void Quality::SetLodBias(float bias) {
    State().inForce.lodBias = bias;
}

PipelineSettings& Quality::Pipeline() {
    Ref<PipelineSettings>& settings = State().pipeline;
    // Reached when neither the resources, a level nor `SetPipeline` gave settings. `settings`
    // refers to the shared state, so what is made here is kept for later calls.
    if (!settings) {
        settings = Create<PipelineSettings>();
        settings->renderer = Create<RendererData>();
    }
    return *settings;
}

void Quality::SetPipeline(PipelineSettings& settings) {
    State().pipeline = settings;
}

}  // namespace noxa
