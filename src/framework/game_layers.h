#pragma once

namespace noxa {

/// The layers that the game's code and content know by name; `Layers::NameToLayer` gives their numbers.
struct GameLayers {
    static constexpr const char* kPlayer = "Player";
    static constexpr const char* kNavMesh = "NavMesh";
    static constexpr const char* kRideFlyNavMesh = "RideFlyNavMesh";
    static constexpr const char* kUIModel = "UIModel";
    static constexpr const char* kUIEffect = "UIEffect";
    static constexpr const char* kHud = "HUD";
    static constexpr const char* kCutscene = "CG";
    static constexpr const char* kScene = "SCENE";
    static constexpr const char* kShadowReceive = "ShadowReceive";

    /// Gives the engine's layers the names of the setting "Layers" ("8:Player;9:NavMesh"), or without it those above,
    /// from 8 on. Throws for a malformed setting.
    static void Name();
};

}  // namespace noxa
