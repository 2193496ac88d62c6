/*
 * Keeps one shared table of layer names and translates between names, layer numbers and masks.
 * Text is parsed piece by piece into a mask, with each name resolved through `NameToLayer`.
 */
#include "engine/scene/layers.h"

#include "engine/core/format.h"
#include "engine/core/service.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

// The position is the layer's number, so "UI" is 5; an empty string marks an unnamed layer.
struct LayerNames {
    std::array<std::string, Layers::kCount> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

// Pieces apply from left to right: "Everything, -Water" leaves out Water, while "-Water,
// Everything" takes it in again. A space after the minus stays part of the name.
LayerMask ParseMask(std::string_view text) {
    int32_t mask = 0;
    for (const std::string& piece : text::SplitNonEmpty(text, ',')) {
        std::string_view name = text::Trim(piece);
        const bool excluded = name.starts_with('-');
        if (excluded) name.remove_prefix(1);
        const int32_t bits = name == "Everything" ? LayerMask::kEverything : LayerMask::Of({name}).value;
        // "Nothing" is the one name that may yield no bits.
        if (bits == 0 && name != "Nothing") throw Error(Format("There is no layer \"{0}\"", name));
        mask = excluded ? mask & ~bits : mask | bits;
    }
    return mask;
}

}  // namespace

void LayerMask::Describe(TypeBuilder<LayerMask>& type) {
    // Names are looked up as they are; "Everything" and a leading minus mean nothing special here.
    type.FromText(&ParseMask).Static("GetMask", [](Varargs names) {
        int32_t mask = 0;
        for (const Value& name : names) mask |= Of({FromValue<std::string>(name)});
        return mask;
    }, Scripted);
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    int32_t mask = 0;
    for (const std::string_view name : names) mask |= OfLayer(Layers::NameToLayer(name));
    return mask;
}

void Layers::Describe(TypeBuilder<Layers>& type) {
    type.Static("NameToLayer", &NameToLayer, Scripted).Static("LayerToName", &LayerToName, Scripted);
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Service<LayerNames>().names;
    const auto found = std::ranges::find(names, name);
    // An empty name would otherwise match the first unnamed layer, 3 at the start. Of equal names
    // the lowest number wins.
    return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Service<LayerNames>().names[layer] : std::string();
}

void Layers::SetName(int layer, std::string name) {
    // `at` throws for a number out of range, where `LayerToName` returns an empty string.
    Service<LayerNames>().names.at(layer) = std::move(name);
}

}  // namespace noxa
