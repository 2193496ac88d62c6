#pragma once

#include <map>
#include <string>

namespace noxa {

template <class T>
class TypeBuilder;

/// Reminders that the phone shows while the game is not in front. The native layer keeps them, and its failures are
/// thrown.
struct LocalNotificationImpl {
    static constexpr std::string_view fullClassName = "com.noxa.base.GameNotificationManager";

    static void Describe(TypeBuilder<LocalNotificationImpl>& type);

    /// Shows after the delay and then daily, until it is cancelled by its id, which is returned.
    static int SendDayRepeatingNotification(int id, int64_t delayMs, std::string title, std::string message, bool sound,
                                            bool vibrate, bool lights);
    static void CancelNotification(int id);
    /// Removes those that are showing.
    static void ClearNotifications();
};

/// What a desktop has in place of the phone's notifications: they stay pending, and never show.
struct DesktopNotifications {
    static void DefineStandIn();

    std::map<int, std::string> pendingTitles;
};

}  // namespace noxa
