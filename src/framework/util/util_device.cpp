/*
 * Gives scripts the state of the network, platform and scene, and lets them free memory and send
 * reports. The scene and network properties are worked out anew on each read. Clearing memory runs
 * from Lua through assets to the native heap, and the last step acts only on some calls, by a
 * counter. Reports go to services that are looked up per call, and are dropped if there is none.
 */
#include <malloc.h>

#include "engine/assets/asset.h"
#include "engine/os/device.h"
#include "engine/os/environment.h"
#include "engine/os/shell.h"
#include "engine/scene/scene.h"
#include "framework/seams/platform_links.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

// Counts the calls of ClearCSMemory, those through ClearMemory included, over the whole run. It
// has no lock.
int GCCollectedCount = 0;

bool IsInScene(std::string_view name) {
    return Scenes::Active()->Name() == name;
}

}  // namespace

void Util::DescribeDevice(TypeBuilder<Util>& type) {
    // IsMobileNet is a function that scripts must call, while its neighbours NetAvailable and
    // IsWifi are read as properties. The default "" further down lets scripts leave out the class
    // name of ReportSdkData.
    type.StaticProperty(
            "NetAvailable", [] { return Device::Network() != Reachability::None; }, Scripted)
        .StaticProperty(
            "IsWifi", [] { return Device::Network() == Reachability::Local; }, Scripted)
        .Static(
            "IsMobileNet", [] { return Device::Network() == Reachability::Carrier; }, Scripted)
        .StaticProperty("isApplePlatform", &isApplePlatform, Scripted)
        .StaticProperty(
            "isLogin", [] { return IsInScene("login"); }, Scripted)
        .StaticProperty(
            "isMain", [] { return IsInScene("main"); }, Scripted)
        .StaticProperty(
            "isFight", [] { return IsInScene("fight"); }, Scripted)
        .Static("CheckEnvironment", &CheckEnvironment, Scripted)
        .Static(
            "CopyToClipboard", [](std::string text) { Shell::Get().SetClipboard(std::move(text)); }, Scripted)
        .Static("ClearLuaMemory", &ClearLuaMemory, Scripted)
        .Static("ClearResources", &ClearResources, Scripted)
        .Static(
            "ClearCSMemory", [] { ClearCSMemory(); }, Scripted)
        .Static("ClearMemory", &ClearMemory, Scripted)
        .Static("ReportSdkData", &ReportSdkData, Scripted)
        .Defaults("")
        .Static("ReportFatalError", &ReportFatalError, Scripted);

    // Scripts still call these, which have no effect.
    for (const char* name :
         {"Vibrate", "OutputGCCalls", "ClearGCCalls", "SetDropDownOptions", "AddGlassesFree3DItem"}) {
        // Varargs lets old calls pass whatever arguments they like.
        type.Static(
            name, [](Varargs) {}, Scripted);
    }
}

bool Util::isApplePlatform() {
    const Platform platform = Environment::Get().platform;
    // Also true on 64-bit Windows, so it does not prove that the device is an iPhone.
    return platform == Platform::IPhone || (platform == Platform::Windows && Device::Is64Bit());
}

void Util::ClearLuaMemory() {
    LuaScriptMgr::Instance().LuaGC();
}

void Util::ClearResources() {
    Asset::UnloadUnused();
}

int Util::ClearCSMemory() {
    // 16 MiB, the free room that malloc_trim leaves at the top of the heap on a tenth call; a
    // hundredth call leaves none.
    constexpr size_t kSpareHeap = 16 << 20;
    ++GCCollectedCount;
    // The hundredth must be tested first, as it is a tenth as well: call 100 gives 2, call 110
    // gives 1 and call 7 gives 0.
    const int depth = GCCollectedCount % 100 == 0 ? 2 : GCCollectedCount % 10 == 0 ? 1 : 0;
    // Nothing is collected here, but the heap's free pages can go back to the system.
    if (depth > 0) malloc_trim(depth == 2 ? 0 : kSpareHeap);
    return depth;
}

void Util::ClearMemory() {
    // Lua goes first, since script objects that it frees may be what still holds an asset. The
    // heap is trimmed last, when the memory of both has been given up.
    ClearLuaMemory();
    ClearResources();
    ClearCSMemory();
}

void Util::ReportSdkData(const std::string& methodName, const std::string& jsonStr, std::string_view /*className*/) {
    try {
        // The class name is not passed on.
        if (IAnalytics* analytics = Seam<IAnalytics>::Get()) analytics->Submit(methodName, jsonStr);
    } catch (const std::exception&) {
        // Analytics must never disturb the game.
    }
}

void Util::ReportFatalError(const std::string& title, const std::string& content) {
    // The title fills the first two arguments. Unlike in ReportSdkData, an exception from the
    // service reaches the caller.
    if (ICrashReports* reports = Seam<ICrashReports>::Get()) reports->ReportException(title, title, content);
}

}  // namespace noxa
