#pragma once

#include "engine/scene/component.h"

namespace noxa {

/// The screen's brightness.
struct GP_DeviceToolsUtil {
    static void Describe(TypeBuilder<GP_DeviceToolsUtil>& type);

    /// Of the game's window: 0 to 1, or less to follow the system, which reads as -1. It takes effect a little later.
    static void SetGameBrightness(float brightness);
    static float GetGameBrightness();
    /// 0 to just under 1.
    static float GetSystemBrightness();
    /// The game leaves the system's setting alone.
    static void SetSystemBrightness(float /*value*/) {}
};

class CellPhoneCallVibration final : public Component {
public:
    static void Describe(TypeBuilder<CellPhoneCallVibration>& type);

    void VibrateFunc();
};

}  // namespace noxa
