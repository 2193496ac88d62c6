#include "launcher/report_point.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void Describe(TypeBuilder<REPORT_POINT>& type) {
    using enum REPORT_POINT;
    type.Constant("Unknow", Unknow)
.Constant("FirstInstallation", FirstInstallation)
.Constant("BeginCreateLauncherUI", BeginCreateLauncherUI)
.Constant("EndCreateLauncherUI", EndCreateLauncherUI)
.Constant("BeginCheckPermissions", BeginCheckPermissions)
.Constant("EndCheckPermissions", EndCheckPermissions)
.Constant("BeginLoadClientVersion", BeginLoadClientVersion)
.Constant("EndLoadClientVersion", EndLoadClientVersion)
.Constant("BeginReleaseFiles", BeginReleaseFiles)
.Constant("EndReleaseFiles", EndReleaseFiles)
.Constant("BeginLoadServerVersion", BeginLoadServerVersion)
.Constant("EndLoadServerVersion", EndLoadServerVersion)
.Constant("BeginUpdateApp", BeginUpdateApp)
.Constant("EndUpdateApp", EndUpdateApp)
.Constant("BeginUpdateRes", BeginUpdateRes)
.Constant("UpdateResProgress", UpdateResProgress)
.Constant("EndUpdateRes", EndUpdateRes)
.Constant("BeginUpdateMicroB", BeginUpdateMicroB)
.Constant("EndUpdateMicroB", EndUpdateMicroB)
.Constant("AllResComplete", AllResComplete)
.Constant("BeginUpdateLua", BeginUpdateLua)
.Constant("EndUpdateLua", EndUpdateLua)
.Constant("BeginStartGame", BeginStartGame)
.Constant("EndStartGame", EndStartGame)
.Constant("BeginFixApplication", BeginFixApplication)
.Constant("EndFixApplication", EndFixApplication)
;
}

}  // namespace noxa
