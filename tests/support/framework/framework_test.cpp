/*
 * Brings the framework up for a test in a fixed order: the scripts are packed into one package in
 * the data folder, the scene objects that carry the managers are made, and then frames are
 * stepped. Boot runs all three, so the package is on disk before the first frame that could load
 * it. The constructor registers the types, which has to come before objects of those types are
 * made.
 */
#include "support/framework/framework_test.h"

#include "engine/os/files.h"
#include "framework/data/file_package.h"
#include "framework/startup/start_up_command.h"
#include "framework/types.h"
#include "framework/util/util.h"
#include "resources/base/patcher_util.h"
#include "resources/types.h"

namespace noxa::test {
namespace {

constexpr const char* kMainScript = R"(
    function MainInit() end
    function MainUpdate() end
    function MainFixedUpdate() end
    function MainLateUpdate() end
    function InitGame()
        GameManager.luaInited = true
        GameManager.instance:SetInitialized()
    end
)";

}  // namespace

void InstallScripts(Files scripts) {
    // An entry that the caller passed stays, since try_emplace does not overwrite. A test's own
    // "system/main.lua" therefore replaces the default whole, and none of the functions above are
    // merged into it.
    scripts.try_emplace("system/global.lua", "");
    scripts.try_emplace("system/main.lua", kMainScript);
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& [id, source] : scripts) files.emplace_back(id, ToBytes(source));
    WriteFileAtomically(JoinPath(Util::DataPath(), GP_Util::LuaPackageName()), FilePackage::Build(files));
}

FrameworkTest::FrameworkTest() {
    RegisterResourceTypes(TypeRegistry::Get());
    RegisterFrameworkTypes(TypeRegistry::Get());
    log.IgnoreErrors("Start-->InitGame");
}

Main& FrameworkTest::MakeMain() {
    Main* main = Main::Instance();
    // A second call finds the first object's component, so a test may call MakeMain itself before
    // StartUp.
    return main ? *main : SceneObject::Create(Main::kObjectName).AddComponent<Main>();
}

void FrameworkTest::StartUp() {
    MakeMain();
    SceneObject::Create("GlobalGenerator").AddComponent<GlobalGenerator>();
}

void FrameworkTest::Boot(Files scripts) {
    InstallScripts(std::move(scripts));
    StartUp();
    Step(2);
}

LuaState* FrameworkTest::HostState() {
    return LuaScriptMgr::Instance().GetLuaState();
}

}  // namespace noxa::test
