/*
 * Checks settings, facts about the device, the shell without a window, and the preferences file.
 * Settings and Preferences are reached through static functions, so a value set in one call shows
 * in later ones; a setting overrides what the machine reports. Preferences are changed in memory
 * and reach the file on Save or at ShutDown.
 */
#include "engine/os/device.h"

#include "engine/os/preferences.h"
#include "engine/os/settings.h"
#include "engine/os/shell.h"
#include "support/engine_test.h"

namespace noxa {
namespace {

using namespace testing;
using DeviceTest = test::EngineTest;
using PreferencesTest = test::EngineTest;

TEST_F(DeviceTest, SettingsAreTypedOnReading) {
    Settings::Load(Json::Parse(R"({"Count": 3, "On": true, "Name": "x", "Ratio": "0.5"})"));
    EXPECT_EQ(Settings::Integer("Count", 0), 3);
    EXPECT_EQ(Settings::Integer("Absent", 7), 7);
    EXPECT_EQ(Settings::Number("Ratio", 0), 0.5f);
    EXPECT_TRUE(Settings::Flag("On", false));
    // The text "0.5" is taken as a number above, but "x" is no flag, and the error names the
    // setting.
    EXPECT_THAT([] { Settings::Flag("Name", false); }, ThrowsMessage<Error>(HasSubstr("Name")));
}

TEST_F(DeviceTest, FactsComeFromTheMachineUntilASettingGivesThem) {
    EXPECT_THAT(Device::UniqueIdentifier(), MatchesRegex("[0-9a-f]{32}"));
    EXPECT_GT(Device::MemoryMegabytes(), 100);
    EXPECT_GT(Device::FreeStorageBytes(), 0);
    EXPECT_EQ(Device::Network(), Reachability::Local);

    // Six thousand million does not fit into 32 bits, so the size must stay wide all the way.
    Settings::Set("DeviceFreeBytes", "6000000000");
    Settings::Set("DeviceNetwork", "carrier");
    EXPECT_EQ(Device::FreeStorageBytes(), 6'000'000'000);
    EXPECT_EQ(Device::Network(), Reachability::Carrier);

    using enum SystemLanguage;
    for (const auto& [locale, language] : std::map<std::string, SystemLanguage>{
             {"zh_CN.UTF-8", ChineseSimplified}, {"zh-TW", ChineseTraditional}, {"ko", Korean}, {"kok_IN", Other}}) {
        // The whole language code has to match: "kok" begins with "ko" but is not Korean. Both
        // separators and a trailing encoding are accepted.
        Settings::Set("DeviceLanguage", locale);
        EXPECT_EQ(Device::Language(), language) << locale;
    }
}

TEST_F(DeviceTest, TheShellWorksWithoutAWindow) {
    Shell::Get().SetClipboard("名字");
    Shell::Get().OpenAddress("https://example.org/");
    EXPECT_EQ(Shell::Get().Clipboard(), "名字");
    EXPECT_THAT(Shell::Get().OpenedAddresses(), ElementsAre("https://example.org/"));
}

TEST_F(PreferencesTest, LoadsTheFileAndSavesWhatChangedAtQuit) {
    // The file must be there before the first call to Preferences, which reads it.
    home.Write("prefs.json", R"({"level": 7, "name": "Ann", "raw": {"base64": "/wA="}})");
    EXPECT_EQ(Preferences::GetInt("level"), 7);
    // Asking for a number as text gives the default, not "7".
    EXPECT_EQ(Preferences::GetString("level"), "");
    // The length is given because the second byte is zero and would end the text early.
    EXPECT_EQ(Preferences::GetString("raw"), std::string("\xFF\0", 2));

    Preferences::Delete("name");
    EXPECT_FALSE(Preferences::Has("name"));
    Preferences::Save();
    EXPECT_THAT(home.Read("prefs.json"), Not(HasSubstr("Ann")));

    Preferences::SetInt("level", -8);
    // Nothing calls Save after the last change, so the -8 can only reach the file through the
    // shutdown.
    ShutDown();
    EXPECT_EQ(Json::Parse(home.Read("prefs.json")).Dump(), R"({"level":-8,"raw":{"base64":"/wA="}})");
}

TEST_F(PreferencesTest, ADamagedFileIsReportedAndSetAside) {
    home.Write("prefs.json.damaged", "earlier");
    home.Write("prefs.json", R"({"level": 7, "na)");
    Preferences::SetString("name", "Bo");
    Preferences::Save();

    EXPECT_TRUE(log.TakeError("damaged"));
    EXPECT_EQ(home.Read("prefs.json.damaged"), "earlier");
    // The first free name is taken, so the copy set aside earlier keeps its content.
    EXPECT_EQ(home.Read("prefs.json.damaged2"), R"({"level": 7, "na)");
    EXPECT_THAT(home.Read("prefs.json"), HasSubstr("Bo"));
}

}  // namespace
}  // namespace noxa
