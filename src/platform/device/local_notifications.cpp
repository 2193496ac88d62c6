#include "platform/device/local_notifications.h"

#include "engine/os/device.h"
#include "engine/os/java/desktop_java.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void LocalNotificationImpl::Describe(TypeBuilder<LocalNotificationImpl>& type) {
    type.Constructor<>()
        .Static(
            "Init", [] {}, Scripted)
        .Static("SendDayRepeatingNotification", &SendDayRepeatingNotification, Scripted)
        .Static("CancelNotification", &CancelNotification, Scripted)
        .Static("ClearNotifications", &ClearNotifications, Scripted);
}

int LocalNotificationImpl::SendDayRepeatingNotification(int id, int64_t delayMs, std::string title, std::string message,
                                                        bool sound, bool vibrate, bool lights) {
    constexpr int64_t kDayMs = 86'400'000;
    Java::Class(fullClassName)
        ->CallStatic("SetRepeatingNotification",
                     {id, delayMs, title, message, message, kDayMs, int{sound}, int{vibrate}, int{lights}, "",
                      "app_icon", 0, Device::ApplicationIdentifier()});
    return id;
}

void LocalNotificationImpl::CancelNotification(int id) {
    Java::Class(fullClassName)->CallStatic("CancelPendingNotification", {id});
}

void LocalNotificationImpl::ClearNotifications() {
    Java::Class(fullClassName)->CallStatic("ClearShowingNotifications");
}

void DesktopNotifications::DefineStandIn() {
    using Text = std::string;
    DesktopJava::Get()
        .Define(LocalNotificationImpl::fullClassName)
        .Static("SetRepeatingNotification",
                [](int32_t id, int64_t, Text title, Text, Text, int64_t, int32_t, int32_t, int32_t, Text, Text, int32_t,
                   Text) { Service<DesktopNotifications>().pendingTitles[id] = std::move(title); })
        .Static("CancelPendingNotification",
                [](int32_t id) { Service<DesktopNotifications>().pendingTitles.erase(id); })
        .Static("ClearShowingNotifications", [] {});
}

}  // namespace noxa
