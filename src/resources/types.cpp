#include "resources/types.h"

#include "resources/data/version_handle.h"
#include "resources/download/download_package.h"
#include "resources/loader/instance.h"

namespace noxa {

void RegisterResourceTypes(TypeRegistry& registry) {
    registry.Add<GP_BaseFile, GP_JsonFile, GP_VersionHandle, GP_Task<GP_Instance>, GP_Instance, LoadState,
                 GP_PackageDownloadRequest>("GamePatcher");
}

}  // namespace noxa
