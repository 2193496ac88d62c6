/*
 * Keeps, for the whole application, one list of registered features per renderer and one shared
 * property block.
 */
#include "rendering/pipeline_utillity.h"

#include <map>

#include "engine/core/service.h"

namespace noxa {
namespace {

struct Shared {
    std::map<const ForwardRenderer*, std::vector<Ref<RendererFeature>>> features;
    PropertyBlock block;
};

}  // namespace

void PipelineUtillity::RegisterRendererFeature(const ForwardRenderer& renderer, RendererFeature& rf) {
    std::vector<Ref<RendererFeature>>& features = FeaturesOf(&renderer);
    if (std::ranges::count(features, &rf, &Ref<RendererFeature>::Get) == 0) features.emplace_back(rf);
}

PropertyBlock& PipelineUtillity::MPB() {
    return Service<Shared>().block;
}

// Looking up an unknown renderer adds an empty list for it, so callers can append or iterate
// without checking first.
std::vector<Ref<RendererFeature>>& PipelineUtillity::FeaturesOf(const ForwardRenderer* renderer) {
    return Service<Shared>().features[renderer];
}

}  // namespace noxa
