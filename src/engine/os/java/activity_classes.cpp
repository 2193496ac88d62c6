#include <limits>

#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/os/device.h"
#include "engine/os/java/desktop_java.h"
#include "engine/os/java/platform_classes.h"
#include "engine/os/settings.h"

namespace noxa {

namespace {

constexpr std::string_view kLayout = "android.view.WindowManager$LayoutParams";
constexpr float kFollowSystemBrightness = -1;
constexpr int kDefaultSdkLevel = 30;
constexpr int kDefaultSystemBrightness = 128;

// Makes a method body that ignores its receiver and returns the same reference at each call. The
// object is therefore made when the class is defined, not when the method is called.
auto Always(JavaRef object) {
    return [object = std::move(object)](JavaObject&) { return object; };
}

/// There is no other app to take an intent, so it is only logged.
auto IntentLogger(const char* verb) {
    // `verb` is kept as a bare pointer, so it has to outlive the class, as a literal does. An
    // intent may lack an action or a URI; either is logged as empty text.
    return [verb](JavaObject&, const JavaValue& intent) {
        const JavaValue uri = intent->Call("getData");
        Log::Info("{0} {1} {2}", verb, intent->Call("getAction").AsString().value_or(""),
                  uri.IsNull() ? "" : *uri->Call("toString").AsString());
    };
}

/// What the application and the activity have in common.
JavaClass& DefineContext(DesktopJava& java, std::string_view name) {
    // Runs once for the activity and once for the application. The asset manager's class is only
    // asked for here, whereas the resolver's is defined on the spot.
    return java.Define(name)
        .Method("getPackageName", [](JavaObject&) { return Device::ApplicationIdentifier(); })
        .Method("getAssets", Always(java.Require("android.content.res.AssetManager").Make()))
        .Method("getContentResolver", Always(java.Define("android.content.ContentResolver").Make()))
        .Method("startActivity", IntentLogger("Starting the activity for"))
        .Method("sendBroadcast", IntentLogger("Broadcasting"));
}

JavaRef MakeWindow(DesktopJava& java) {
    // Both methods below share this one object, so a brightness that is set can be read back. Of
    // the attributes given, only `screenBrightness` is taken over; a change to another field of a
    // separate object is dropped.
    const JavaRef layout = java.Define(kLayout).Field("screenBrightness", kFollowSystemBrightness).Make();
    return java.Define("android.view.Window")
        .Method("getAttributes", Always(layout))
        .Method("setAttributes",
                [layout](JavaObject&, const JavaValue& given) {
                    layout->Set("screenBrightness", given->Get("screenBrightness"));
                })
        .Make();
}

int32_t TotalMemoryKilobytes() {
    // Widened before multiplying and then capped, because the result is a Java int: 16384 MB give
    // 16777216, but 2097152 MB would give 2147483648, one more than fits.
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{Device::MemoryMegabytes()} * 1024, std::numeric_limits<int32_t>::max()));
}

void DefineActivity(DesktopJava& java) {
    // The arguments below define further classes while this chain still holds the reference to the
    // activity's class, so `Define` has to keep earlier references valid. `GetConnectionInfo`
    // tells only whether there is a network: carrier and local give the same number.
    DefineContext(java, DesktopJava::kActivityClass)
        .Method("getApplicationContext", Always(DefineContext(java, "android.app.Application").Make()))
        .Method("getWindow", Always(MakeWindow(java)))
        .Method("runOnUiThread", [](JavaObject&, JavaRunnable task) { MainThread::Post(std::move(task)); })
        // The rest are the app's own additions.
        .Method("getDeviceId", [](JavaObject&) { return Device::UniqueIdentifier(); })
        .Method("GetTotalMemInKB", [](JavaObject&) { return TotalMemoryKilobytes(); })
        .Method("GetConnectionInfo", [](JavaObject&) { return Device::Network() == Reachability::None ? 0 : 100; })
        .Method("ShowSystemDialog", [](JavaObject&, const std::string& title, const std::string& message) {
            Log::Warning("{0}: {1}", title, message);
        });
}

void DefineSystem(DesktopJava& java) {
    java.Define("android.os.Build$VERSION").StaticField("SDK_INT", [] {
        return Settings::Integer("AndroidSdkLevel", kDefaultSdkLevel);
    });
    java.Define("android.provider.Settings$System").Static("getInt", [](const JavaValue&, const std::string& name) {
        // Only the brightness is known. Any other name ends in the exception that Android declares
        // for a missing setting, with the Java class name in front of the colon. The first
        // argument, the content resolver, is ignored.
        if (name != "screen_brightness") throw JavaError("android.provider.Settings$SettingNotFoundException: " + name);
        return Settings::Integer("DeviceBrightness", kDefaultSystemBrightness);
    });
}

}  // namespace

void DefineActivityClasses(DesktopJava& java) {
    DefineActivity(java);
    DefineSystem(java);
}

}  // namespace noxa
