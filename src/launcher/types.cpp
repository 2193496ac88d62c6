/*
 * Registers the launcher's reflected types in one call: five under the name "GamePatcher" and two
 * without a name.
 */
#include "launcher/types.h"

#include "engine/reflect/registry.h"
#include "launcher/extractor/decompress_manager.h"
#include "launcher/launcher.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher/side/big_file_downloader.h"
#include "launcher/side/runtime_check.h"

namespace noxa {

void RegisterLauncherTypes(TypeRegistry& registry) {
    registry.Add<REPORT_POINT, MonoSingletion<GP_Launcher>, GP_Launcher, GP_LauncherUI, GP_RuntimeTest>("GamePatcher");
    registry.Add<DecompressManager, BigFileDownloader>();
}

}  // namespace noxa
