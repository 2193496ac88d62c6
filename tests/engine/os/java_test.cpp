/*
 * Exercises the Java calls on the desktop, where classes are defined by C++ lambdas or come
 * ready-made for the Android ones the engine uses. A call looks up its class, then an overload
 * that fits the argument types, and is recorded so that a test can inspect its arguments
 * afterwards. DesktopJava is reached through one shared object, so a class defined by a test stays
 * until it is removed.
 */
#include "engine/os/java/desktop_java.h"
#include "engine/os/settings.h"
#include "support/engine_test.h"
#include "support/programs.h"

namespace noxa {
namespace {

using namespace testing;
using JavaTest = test::EngineTest;

TEST_F(JavaTest, AMethodIsChosenByExactTypes) {
    DesktopJava::Get()
        .Define("test.Clock")
        .Static("Set", [](int64_t, const std::string& label) { return "long " + label; })
        .Static("Set", [](float, const std::string&) { return "float"; })
        .Method("Tick", [](JavaObject&) {});
    const JavaRef clock = Java::Class("test.Clock");

    EXPECT_EQ(clock->CallStatic("Set", {int64_t{5}, "a"}).AsString(), "long a");
    // A null fits the String parameter, so the float alone decides the overload.
    EXPECT_EQ(clock->CallStatic("Set", {1.f, nullptr}).AsString(), "float");
    // A plain 5 is a Java int and is not widened to long or float. The message spells out the
    // signature that was looked for.
    EXPECT_THAT([&] { clock->CallStatic("Set", {5, "a"}); },
                ThrowsMessage<JavaError>(HasSubstr("test.Clock.Set(int, String)")));
    // Three calls were tried so far; the one without a matching overload is not recorded.
    EXPECT_THAT(DesktopJava::Get().CallsOf("Set"), SizeIs(2));

    // The call itself succeeds here, but its String result cannot be read as an int.
    EXPECT_THROW(clock->CallStatic("Set", {1.f, "a"}).AsInt(), JavaError);
    // Tick belongs to instances, and clock is the class.
    EXPECT_THROW(clock->Call("Tick"), JavaError);
    EXPECT_THROW(clock->GetStatic("Missing"), JavaError);
    EXPECT_THROW(Java::New("test.Clock"), JavaError);
    DesktopJava::Get().Remove("test.Clock");
    EXPECT_THROW(Java::Class("test.Clock"), JavaError);
}

TEST_F(JavaTest, TakesAScriptsValues) {
    // Script numbers are doubles. A whole one becomes an int if it fits, as 3 does, or a long if
    // it does not, as 3e10 exceeds 2^31 - 1; a fraction stays a double.
    EXPECT_EQ(JavaValue::FromScript(3.0), JavaValue(3));
    EXPECT_EQ(JavaValue::FromScript(3e10), JavaValue(int64_t{30'000'000'000}));
    EXPECT_EQ(JavaValue::FromScript(0.5), JavaValue(0.5));
    EXPECT_EQ(JavaValue::FromScript(ToValue(Java::CurrentActivity())).AsObject(), Java::CurrentActivity());
    EXPECT_THROW(JavaValue::FromScript(ToValue(std::vector<int>{1})), JavaError);
}

TEST_F(JavaTest, AnInstallIntentCanBeReadBack) {
    const JavaRef activity = Java::CurrentActivity();
    const auto uriFor = [&](const char* authority) {
        return Java::Class("android.support.v4.content.FileProvider")
            ->CallStatic("getUriForFile",
                         {activity->Call("getApplicationContext"), authority, Java::New("java.io.File", {"/a.apk"})});
    };
    // The provider answers for its own authority and refuses another.
    EXPECT_THROW(uriFor("other.fileprovider"), JavaError);

    const JavaRef intent = Java::New("android.content.Intent", {"view"});
    // setFlags returns the intent, which allows the chain, and replaces earlier flags, while
    // addFlags combines them. The new-task flag is therefore lost and 1 | 0x40 = 0x41 remains.
    intent->Call("setFlags", {intent->GetStatic("FLAG_ACTIVITY_NEW_TASK")})->Call("setFlags", {1})->Call("addFlags", {0x40});
    intent->Call("setDataAndType", {uriFor("com.noxa.game.fileprovider"), "application/x"});
    activity->Call("startActivity", {intent});

    const JavaValue started = DesktopJava::Get().CallsOf("startActivity").at(0).args.at(0);
    EXPECT_EQ(started->Call("getFlags").AsInt(), 0x41);
    EXPECT_EQ(started->Call("getData")->Call("toString").AsString(), "content://com.noxa.game.fileprovider/a.apk");
}

TEST_F(JavaTest, StorageAndAssetsAreTheDevicesOwn) {
    // One byte less than a mebibyte shows that the figure is passed on exactly, without rounding
    // to a larger unit.
    Settings::Set("DeviceFreeBytes", "1048575");
    const JavaValue path = Java::Class("android.os.Environment")->CallStatic("getDataDirectory")->Call("getPath");
    EXPECT_EQ(Java::New("android.os.StatFs", {path})->Call("getAvailableBytes").AsLong(), 1048575);

    package.Write("assets/a", "payload");
    // Storing without compression makes the offset reported by openFd point at the plain text
    // inside the archive.
    test::Output({"zip", "-0", "package.zip", "assets/a"}, package.Path());
    const JavaValue assets = Java::CurrentActivity()->Call("getAssets");
    const int64_t offset = assets->Call("openFd", {"a"})->Call("getStartOffset").AsLong();
    EXPECT_EQ(package.Read("package.zip").substr(offset, 7), "payload");
    EXPECT_THROW(assets->Call("openFd", {"b"}), JavaError);
}

TEST_F(JavaTest, AnInterfaceTaskRunsLater) {
    const JavaRef activity = Java::CurrentActivity();
    const JavaValue layout = activity->Call("getWindow")->Call("getAttributes");
    activity->Call("runOnUiThread", {JavaValue([layout] { layout->Set("screenBrightness", 0.5f); })});
    // The task has only been queued, so the brightness keeps its initial -1 until the next step
    // runs it.
    EXPECT_EQ(layout->Get("screenBrightness").AsFloat(), -1);
    Step();
    EXPECT_EQ(layout->Get("screenBrightness").AsFloat(), 0.5f);
    // Fields are as strict as parameters: an int is not converted to the float that the field
    // holds.
    EXPECT_THROW(layout->Set("screenBrightness", 1), JavaError);
}

}  // namespace
}  // namespace noxa
