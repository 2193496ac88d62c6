/*
 * Keeps one list of named layers from back to front and translates between a layer's name, its id
 * and its place. The ids come from the names, so moving a layer changes its rank but not its id.
 */
#include "engine/gfx/renderers/sorting_layers.h"

#include "engine/core/hash.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/os/settings.h"

namespace noxa {
namespace {

constexpr std::string_view kDefaultName = "Default";

struct LayerList {
    struct Layer {
        std::string name;
        int id;
    };

    LayerList() { Fill(text::SplitNonEmpty(Settings::Text("SortingLayers"), ';')); }

    void Fill(std::vector<std::string> names) {
        // Every list thus holds the default layer, which `WithId` falls back on and its callers
        // dereference without a check.
        if (std::ranges::count(names, kDefaultName) == 0) names.emplace(names.begin(), kDefaultName);
        layers.clear();
        for (const std::string& name : names) layers.push_back({name, name == kDefaultName ? 0 : StableHash32(name)});
    }

    auto WithId(int id) const {
        const auto found = std::ranges::find(layers, id, &Layer::id);
        return found != layers.end() ? found : std::ranges::find(layers, 0, &Layer::id);
    }

    std::vector<Layer> layers;
};

}  // namespace

void SortingLayers::Describe(TypeBuilder<SortingLayers>& type) {
    type.Static("NameToID", &NameToId, Scripted).Static("IDToName", &IdToName, Scripted);
}

void SortingLayers::Define(std::vector<std::string> backToFront) {
    Service<LayerList>().Fill(std::move(backToFront));
}

int SortingLayers::NameToId(std::string_view name) {
    const auto& layers = Service<LayerList>().layers;
    const auto found = std::ranges::find(layers, name, &LayerList::Layer::name);
    return found == layers.end() ? 0 : found->id;
}

std::string SortingLayers::IdToName(int id) {
    return Service<LayerList>().WithId(id)->name;
}

int SortingLayers::Rank(int id) {
    // The distance between two places in the list: with "A;Default;B", A ranks -1 and B ranks 1.
    // An unknown id ranks 0, like the default layer.
    return id == 0 ? 0 : static_cast<int>(Service<LayerList>().WithId(id) - Service<LayerList>().WithId(0));
}

}  // namespace noxa
