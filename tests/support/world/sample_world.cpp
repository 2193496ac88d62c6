/*
 * Brings up a world test in order: screen, resources, the named bundles, then the sample's
 * scripts. The entry for the main script is overwritten with a short one that marks Lua as
 * initialised and hands the frame updates to `Frame`, so booting runs no further start-up.
 */
#include "support/world/sample_world.h"

#include "support/pixel_test.h"

namespace noxa::test {

SampleWorld::SampleWorld(int width, int height, std::initializer_list<std::string_view> bundleNames) {
    OpenScreen(width, height);
    InstallResources(SourceFiles("sample/resources"));
    BundleSources bundles;
    for (const std::string_view name : bundleNames) {
        bundles[std::string(name)] = SourceFiles("sample/bundles/" + std::string(name));
    }
    Install(bundles);
    Files scripts = SourceFiles("sample/lua");
    scripts["system/main.lua"] = R"(
        function MainInit() end
        function InitGame() GameManager.luaInited = true end
        -- The launcher's flag, which the scripts set while they load a level; there is no launcher to read it.
        GP_Launcher = {IsLoadingLevel = false}
        function MainFixedUpdate() end
        MainUpdate, MainLateUpdate = Frame.Update, Frame.LateUpdate)";
    Boot(scripts);
}

}  // namespace noxa::test
