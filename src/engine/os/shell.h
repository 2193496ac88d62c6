#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace noxa {

/// What the client asks of the system around it. With a window the requests go to the desktop; either way they are
/// remembered, so that a run without one can be examined. Main thread only.
class Shell {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepTimeout = -2;

    static Shell& Get() { return Service<Shell>(); }

    std::string Clipboard() const;
    void SetClipboard(std::string text);

    /// Seconds without input until the screen sleeps, or one of the two constants.
    int SleepTimeout() const { return m_SleepTimeout; }
    void SetSleepTimeout(int seconds);

    /// Shows a page in the browser or the store. A desktop is handed web addresses only.
    void OpenAddress(std::string address);
    const std::vector<std::string>& OpenedAddresses() const { return m_OpenedAddresses; }

    void Vibrate() { ++m_Vibrations; }
    int VibrationCount() const { return m_Vibrations; }

private:
    std::string m_Clipboard;
    int m_SleepTimeout = kSystemSleepTimeout;
    std::vector<std::string> m_OpenedAddresses;
    int m_Vibrations = 0;
};

}  // namespace noxa
