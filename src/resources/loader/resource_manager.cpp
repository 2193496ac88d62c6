/*
 * Drives the parts of the loader in a fixed order. Init starts them once, from bundles up to
 * instances, and on later calls drains them from instances down to bundles. Update steps them on
 * each call.
 */
#include "resources/loader/resource_manager.h"

#include "resources/base/loader_settings.h"
#include "resources/base/patcher_util.h"
#include "resources/loader/assets.h"
#include "resources/loader/bundles.h"
#include "resources/loader/instance.h"
#include "resources/loader/performance.h"

namespace noxa {
namespace {

struct LoaderState {
    bool initialized = false;
};

Task<> StartUp(bool ignoreCache) {
    const LoaderSettings& settings = LoaderSettings::Get();
    co_await GP_Performance::InitializeAsync();
    co_await GP_Bundles::InitializeAsync(GP_Util::Local().ABFolder, GP_Util::Cache().ABFolder, settings.DefaultVariant,
                                         settings.CurrentVariant, std::string(), ignoreCache);
    co_await GP_Assets::InitializeAsync();
    co_await GP_Instance::InitAsync();
}

Task<> Reset() {
    // While this is set, CheckTimeSlice answers true, so its time limit does not hold back work
    // that is being drained.
    LoaderSettings::Get().IsLoadingLevel = true;
    co_await GP_Instance::ResetAsync();
    co_await GP_Assets::ResetAsync();
    co_await GP_Bundles::ResetAsync();
    LoaderSettings::Get().IsLoadingLevel = false;
}

}  // namespace

Task<> GP_ResourceManager::Init(bool ignoreCache) {
    // The flag is set before start-up finishes, so a second call made meanwhile already resets.
    return std::exchange(Service<LoaderState>().initialized, true) ? Reset() : StartUp(ignoreCache);
}

void GP_ResourceManager::Update() {
    GP_Performance::Update();
    GP_Bundles::Update();
    GP_Assets::Update();
    GP_Instance::Update();
}

}  // namespace noxa
