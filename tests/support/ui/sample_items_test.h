#pragma once

#include "rendering/types.h"
#include "support/content.h"
#include "support/pixel_test.h"
#include "support/ui/scripted_controls_test.h"
#include "ui/sprites/as_sprite_manager.h"

namespace noxa::test {

/// Scripted controls on a screen, with the sample's item sprites, inventory and name plates to load.
class SampleItemsTest : public ScriptedControlsTest {
protected:
    SampleItemsTest() {
        RegisterRenderingTypes(TypeRegistry::Get());
        OpenScreen(1280, 720);
        Files shaders = SourceFiles("sample/resources");
        std::erase_if(shaders, [](const auto& file) { return !file.first.starts_with("shaders/"); });
        InstallResources(shaders);
        BundleSources bundles;
        for (const std::string name : {"uires/item", "ui/inventory", "hud/plates", "prefabs/items"})
            bundles[name] = SourceFiles("sample/bundles/" + name);
        Install(bundles);
        // What the interface's scripts require of the others.
        SetGlobal("loaded", RunLua(SourceFiles("sample/lua/system").at("frame.lua")));
        RunLua("package.loaded['system/frame'] = loaded");
        for (const char* module : {"notch", "panels", "back"}) {
            SetGlobal("loaded", RunLua(SourceFiles("sample/lua/ui").at(std::string(module) + ".lua")));
            RunLua(Format("package.loaded['ui/{0}'] = loaded", module));
        }
        AS_SpriteManager::AutoCreate();
        RunLua("Vector3 = Engine.Vector3");
    }

    /// Runs one of the sample's interface scripts, and makes what it returns a global.
    void LoadScript(const std::string& file, const std::string& global) {
        SetGlobal(global, RunLua(SourceFiles("sample/lua/ui").at(file)));
    }

    AS_Asset& Items() { return AS_SpriteManager::FindAssetDataByAssetKey("Item_Gem@uires/item"); }
    void WaitForItems() {
        StepUntil([this] { return Items().loadState == AS_Asset::LoadState::Loaded; });
        Step(2);
    }
};

}  // namespace noxa::test
