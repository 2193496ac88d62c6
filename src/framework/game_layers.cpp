/*
 * Names the engine's layers at run time, either from the setting "Layers" or from a built-in list,
 * and stops with an error at the first malformed entry.
 */
#include "framework/game_layers.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/settings.h"
#include "engine/scene/layers.h"

namespace noxa {

void GameLayers::Name() {
    const auto setting = Settings::Find("Layers");
    if (!setting) {
        // Numbers follow the list's order: kPlayer gets 8, kNavMesh 9, and so on to kShadowReceive
        // at 16, so inserting a name moves those after it.
        int layer = 8;
        for (const char* name :
             {kPlayer, kNavMesh, kRideFlyNavMesh, kUIModel, kUIEffect, kHud, kCutscene, kScene, kShadowReceive}) {
            Layers::SetName(layer++, name);
        }
        return;
    }
    for (const std::string& entry : text::SplitNonEmpty(*setting, ';')) {
        const auto parts = text::Split(entry, ':');
        const auto layer = text::ParseInt(parts.front());
        if (parts.size() != 2 || !layer || *layer < 0 || *layer >= Layers::kCount) {
            throw Error(Format("The setting \"Layers\" has \"{0}\" where a layer such as \"8:Player\" belongs", entry));
        }
        Layers::SetName(*layer, std::string(text::Trim(parts.back())));
    }
}

}  // namespace noxa
