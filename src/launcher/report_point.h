#pragma once

#include <cstdint>

namespace noxa {

template <class T>
class TypeBuilder;

/// The milestones of a launch, for the funnel reports, which send their names. An end point follows its begin point.
/// 2 to 5, 21 and 23 are never raised.
enum class REPORT_POINT : int32_t {
    Unknow,
    FirstInstallation,
    BeginCreateLauncherUI,
    EndCreateLauncherUI,
    BeginCheckPermissions,
    EndCheckPermissions,
    BeginLoadClientVersion,
    EndLoadClientVersion,
    BeginReleaseFiles,
    EndReleaseFiles,
    BeginLoadServerVersion,
    EndLoadServerVersion,
    BeginUpdateApp,
    EndUpdateApp,
    BeginUpdateRes,
    UpdateResProgress,  ///< The only one with a value: the share that is done.
    EndUpdateRes,
    BeginUpdateMicroB,
    EndUpdateMicroB,
    AllResComplete,
    BeginUpdateLua,
    EndUpdateLua,
    BeginStartGame,
    EndStartGame,
    BeginFixApplication,
    EndFixApplication,
};

void Describe(TypeBuilder<REPORT_POINT>& type);

}  // namespace noxa
