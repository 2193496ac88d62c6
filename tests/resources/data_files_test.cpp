/*
 * Checks the launcher's data files: the version record, the file list, the localized texts, small
 * text and JSON handles, and the bundle manifest. The fixture registers the resource types and
 * gives each test a package folder with shipped files and a home folder with writable ones.
 * Loading takes the writable copy if there is one and otherwise copies the shipped file, while
 * downloads go through a list of mirrors and need a valid signature. A common rule in these tests
 * is that a failed load or download leaves the object with the content it had. Several formats are
 * compared byte for byte, so the test data is written out as hex.
 */
#include <thread>

#include "engine/core/text.h"
#include "engine/os/files.h"
#include "resources/base/loader_settings.h"
#include "resources/base/log_file.h"
#include "resources/base/patcher_log.h"
#include "resources/data/crc64.h"
#include "resources/data/file_list.h"
#include "resources/data/json_file_handle.h"
#include "resources/data/localization.h"
#include "resources/data/manifest.h"
#include "resources/types.h"
#include "support/nginx.h"
#include "support/programs.h"
#include "support/resources/packed_content.h"
#include "support/script/lua_fixture.h"

namespace noxa {
namespace {

using namespace testing;

std::string FromHex(std::string_view digits) {
    // Spaces are dropped first, so callers can group the digits by field. The string is copied
    // within the same expression, while the temporary bytes still exist.
    return std::string(AsText(GP_Util::GetHashCodeBytes(text::Replace(digits, " ", ""))));
}

/// A file-list record with the flags 0x18, priority 2, length 1000 and CRC 7.
std::string Record(const std::string& version, const std::string& path) {
    // The two lengths take one byte each, which limits version and path to 255 bytes. With flags,
    // priority, length and CRC the fixed part is 2 + 1 + 2 + 4 + 4 = 13 bytes; numbers are stored
    // low byte first, so e8 03 00 00 is 1000.
    return std::string{static_cast<char>(version.size()), static_cast<char>(path.size())} +
           FromHex("18 0200 e8030000 07000000") + version + path;
}

// The words of an item follow the order of nations. The raw literal holds two backslashes before
// n, so JSON parsing leaves a backslash and an n, and the text loader then turns that pair into a
// line break.
constexpr std::string_view kTexts = R"({"nations": ["chs", "eng"], "items": [
    {"Code": 10001, "words": ["{0}", "{0}"]},
    {"Code": 30010, "PromptId": 102, "words": ["修复{0}", "Repair\\n{0}?"]}]})";

class DataFiles : public test::LuaTest {
protected:
    DataFiles() {
        // Scripts can reach the version and list classes only once their types are registered, so
        // this comes first.
        RegisterResourceTypes(TypeRegistry::Get());
        Await(GP_Debug::Initialize());
    }

    const GP_Define::LocalPaths& shipped = GP_Define::L();
    const GP_Define::LocalPaths& writable = GP_Define::C();
    // Shared, because tests also hand this record to Lua as a global.
    const std::shared_ptr<GP_VersionHandle> version = std::make_shared<GP_VersionHandle>();
    GP_FileListHandle list;
    GP_Localization texts;
};

TEST_F(DataFiles, AFirstStartCopiesThemFromThePackageAndScriptsReadTheVersion) {
    package.Write("version.json", "\xEF\xBB\xBF{\"AppVersion\": \"1.2.3\", \"SubmitMode\": \"9\", \"Other\": \"x\"}");
    package.Write("game/launcheri18n.json", kTexts);
    package.Write("filelist.json", Record("1.0.0", "res/01/0001.chs"));
    // Home is empty here, so each load falls back to the package and leaves a copy, which must
    // match byte for byte. For version.json that includes the byte order mark at its start.
    EXPECT_TRUE(Await(version->LoadAsync(shipped.VersionFilePath, writable.VersionFilePath)));
    EXPECT_TRUE(Await(texts.LoadAsync(shipped.LauncherI18NPath, writable.LauncherI18NPath)));
    EXPECT_TRUE(Await(list.LoadAsync(shipped.FileListPath, writable.FileListPath)));
    for (const std::string name : {"version.json", "game/launcheri18n.json", "filelist.json"}) {
        EXPECT_EQ(home.Read("data/" + name), package.Read(name));
    }

    SetGlobal("version", version);
    // SubmitVersion is read from the key SubmitMode. Asking for an unknown key gives an empty
    // string, logs a warning and adds the key to the record, which is why Missing appears in the
    // saved file below.
    RunLua(R"(assert(version.AppVersion == "1.2.3" and version.SubmitVersion == "9" and version.AutoSave)
              assert(version:GetValue("Missing") == "" and version["Other"] == "x")
              version.AppVersion = "2")");
    GP_Debug::Update();
    EXPECT_THAT(ReadTextFile(GP_LogFile::OutPutFolder() + "Launcher.log"),
                EndsWith("[Main] W: GP_VersionHandle>>Read unknow field. Key = Missing\r\n"));

    // The assignment from Lua has not reached the disk although AutoSave is on; the explicit save
    // writes it.
    EXPECT_EQ(home.Read("data/version.json"), package.Read("version.json"));
    RunLua("version:SaveToFile(nil, false)");
    EXPECT_EQ(Json::Parse(home.Read("data/version.json")).Dump(),
              R"({"AppVersion":"2","SubmitMode":"9","Other":"x","Missing":""})");
}

TEST_F(DataFiles, AStaleCacheWinsAndFailuresAreResults) {
    // With neither a shipped nor a writable file the load reports failure as a result instead of
    // throwing, and creates nothing in the data folder.
    EXPECT_FALSE(Await(version->LoadAsync(shipped.VersionFilePath, writable.VersionFilePath)));
    EXPECT_THAT(FindFiles(home / "data", "*", SearchDepth::TopFolder), IsEmpty());
    EXPECT_TRUE(version->AutoSave);

    package.Write("version.json", R"({"AppVersion": "2"})");
    home.Write("data/version.json", R"({"AppVersion": "1"})");
    EXPECT_TRUE(Await(version->LoadAsync(shipped.VersionFilePath, writable.VersionFilePath)));
    home.Write("data/version.json", "[");
    EXPECT_EQ(Await(version->LoadAsync({}, writable.VersionFilePath)).ErrorCode(), GP_CODE::Inner_Common);
    // One value shows two rules: the cached 1 won over the package's newer 2, and the broken file
    // read afterwards did not disturb the record.
    EXPECT_EQ(version->AppVersion(), "1");
    EXPECT_TRUE(log.TakeError("Json解析失败！"));
    log.TakeErrors();
}

TEST_F(DataFiles, ADownloadTakesTheFirstMirrorThatAnswersAndWritesNothing) {
    test::TrustTestKey(*this);
    const test::Nginx server;
    test::WriteSigned(server.files, "b/version.json", R"({"ResVersion": "5"})");
    // An empty mirror list counts as success, as there is nothing to do.
    EXPECT_TRUE(Await(version->DownloadAsync({}, "version.json")));
    EXPECT_FALSE(Await(version->DownloadAsync({server.Url("a")}, "version.json")));
    // The path of the writable file is passed, yet a download only fills the record; the file must
    // not appear.
    EXPECT_TRUE(Await(version->DownloadAsync({server.Url("a"), server.Url("b/"), server.Url("c")}, "version.json",
                                             writable.VersionFilePath)));
    EXPECT_EQ(version->ResVersion(), "5");
    EXPECT_FALSE(home.Has("data/version.json"));
    // Mirror c has no file either, so a request to it would have logged an error of its own.
    // Errors that name only a show that the search ended at b.
    EXPECT_THAT(log.TakeErrors(), Each(HasSubstr("/a/version.json")));

    // An answer that does not parse is that mirror's failure, and leaves the record as it was.
    server.files.Write("p/version.json", "<html><body>Sign in</body></html>");
    EXPECT_FALSE(Await(version->DownloadAsync({server.Url("p")}, "version.json")));
    EXPECT_EQ(version->ResVersion(), "5");
    // The file has to be signed again, because the signature covers its exact bytes.
    test::WriteSigned(server.files, "b/version.json", R"({"ResVersion": "6"})");
    EXPECT_TRUE(Await(version->DownloadAsync({server.Url("p"), server.Url("b")}, "version.json")));
    EXPECT_EQ(version->ResVersion(), "6");
    // Mirror p has no signature either, but the expected message is about the content.
    EXPECT_TRUE(log.TakeError("/p/version.json is not a usable version.json"));
    log.TakeErrors();
}

TEST_F(DataFiles, AVersionIsTakenOnlyWithThePackagesKeysSignatureOverItsExactBytes) {
    const test::Nginx server;
    const std::string genuine = R"({"ResVersion": "1.0.1"})";
    test::WriteSigned(server.files, "genuine/version.json", genuine);
    EXPECT_FALSE(Await(version->DownloadAsync({server.Url("genuine")}, "version.json")));  // The package has no key.
    EXPECT_TRUE(log.TakeError("The package has no update_key.pem"));
    test::TrustTestKey(*this);

    const std::string forged = R"({"ResVersion": "991.0.0"})";
    server.files.Write("unsigned/version.json", forged);
    test::WriteSigned(server.files, "altered/version.json", forged);
    // One trailing space leaves the JSON equal in meaning but not in bytes, so the signature made
    // a line earlier no longer fits.
    server.files.Write("altered/version.json", forged + " ");
    server.files.Write("stolen/version.json", forged);
    // A real signature, made for other bytes.
    server.files.Write("stolen/version.json.sig", server.files.Read("genuine/version.json.sig"));
    server.files.Write("forger/version.json", forged);
    server.files.Write("forger/key.pem", "");
    // This mirror's signature does fit its file, but comes from a key that the package does not
    // hold. With -rawin, openssl signs the file itself and not a digest, as Ed25519 expects.
    test::Output({"openssl", "genpkey", "-algorithm", "ed25519", "-out", server.files / "forger/key.pem"});
    test::Output({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", server.files / "forger/key.pem", "-in",
                  server.files / "forger/version.json", "-out", server.files / "forger/version.json.sig"});
    for (const char* mirror : {"unsigned", "altered", "stolen", "forger"}) {
        EXPECT_FALSE(Await(version->DownloadAsync({server.Url(mirror)}, "version.json"))) << mirror;
        // A missing signature may be reported as the failed request for the .sig file, so either
        // message will do.
        EXPECT_TRUE(log.TakeError(Format("/{0}/version.json is not signed by the publisher's key", mirror)) ||
                    log.TakeError(Format("/{0}/version.json.sig", mirror)))
            << mirror;
        log.TakeErrors();
    }
    // Refused mirrors are passed over and the search goes on. The higher number 991.0.0 gives them
    // no advantage over the signed 1.0.1.
    EXPECT_TRUE(Await(
        version->DownloadAsync({server.Url("forger"), server.Url("stolen"), server.Url("genuine")}, "version.json")));
    EXPECT_EQ(version->ResVersion(), "1.0.1");
    log.TakeErrors();
}

TEST_F(DataFiles, TheVersionRecordSplitsListsAndTakesItsChannelsOverride) {
    SetGlobal("version", version);
    // Outer semicolons are trimmed but inner empty entries stay, so ";a;;b;" becomes a, an empty
    // string and b, with b at index 2 counted from zero. The string "True" does not switch
    // ExchangeBuild on, and loading does not mark the record dirty.
    RunLua(
        R"(version:LoadFromString('{"ChannelId": 10, "LangsCodes": ";a;;b;", "ExchangeBuild": "True", "BuildType": "MicroRes"}')
              assert(version.LangsCodes.Length == 3 and version.LangsCodes[2] == "b")
              assert(version.IsMicro and version.IsValidChannel and not version.ExchangeBuild and not version.IsDirty)
              version.DeployUrls = {"x", "y"}
              server = GamePatcher.GP_VersionHandle.New()
              server.OverrideVersions = {["10"] = '{"MarketUrl": "mine"}', ["11"] = '{"MarketUrl": "other"}'})");
    // The record picks the entry under its own ChannelId: the number 10 matches the key "10", and
    // the entry for 11 is ignored.
    version->Override(*Eval<std::shared_ptr<GP_VersionHandle>>("server"));
    EXPECT_EQ(version->MarketUrl(), "mine");
    // A list set from Lua is stored as one string joined with semicolons.
    EXPECT_EQ(version->GetValue("DeployUrls"), "x;y");
}

TEST_F(DataFiles, TheFileListKeepsItsOrderAndSavesOnlyFlags) {
    std::string file = Record("1.0.0", "res/ab/01ab.chs") + Record("2", "a");
    // The list remembers this path; UpdateStateAndSave writes back to it without being given one.
    ASSERT_TRUE(list.LoadFromFile(home.Write("list", file)));
    const auto item = list.Find("res/ab/01ab.chs");
    // The bundle id comes from the file name read as hex: 01ab is 0x01AB = 427.
    EXPECT_THAT(std::tuple(item->V, item->P, item->L, item->C, item->GetBundleId()),
                FieldsAre("1.0.0", 2, 1000, 7, 427));
    EXPECT_EQ(AsText(list.SaveToBytes()), file);

    list.Find("a")->SetExisted(true);
    list.UpdateStateAndSave();
    // The first record is 13 + 5 + 15 = 33 bytes long, and the flags follow the two length bytes
    // of the second. Existence is the lowest bit, so 0x18 becomes 0x19 and nothing else may
    // change.
    file[33 + 2] = 0x19;
    EXPECT_EQ(home.Read("list"), file);

    // Removing the first record leaves just the second, whose changed flags are already in the
    // expected bytes.
    list.Content.erase(item->R);
    list.UpdateStateAndSave();
    EXPECT_EQ(home.Read("list"), file.substr(33));

    // With true the list is kept as JSON, and fields that were not set are left out when it is
    // saved.
    GP_FileListHandle tools(true);
    tools.LoadFromString(R"({"b": {"L": 4, "R": "b"}})");
    EXPECT_EQ(Json::Parse(tools.SaveToString()).Dump(), R"({"b":{"L":4,"R":"b"}})");
    // One more than a length byte can hold; the save has to fail, as 256 would wrap to 0 and
    // corrupt the record.
    tools.Find("b")->R.assign(256, 'x');
    EXPECT_THROW(tools.SaveToBytes(), Error);
}

TEST_F(DataFiles, AListReplacedWhileAnotherThreadSavesItIsSavedWholeEitherWay) {
    const std::string before = Record("1.0.0", "res/ab/01ab.chs") + Record("2", "a");
    const std::string after = Record("3", "b") + Record("3", "c") + Record("3", "d");
    GP_FileListHandle first, second;
    first.LoadFromBytes(AsBytes(before));
    second.LoadFromBytes(AsBytes(after));
    ASSERT_TRUE(list.LoadFromFile(home.Write("list", before)));

    // As the background download saves the list from its thread while an update or a repair replaces it.
    std::jthread saver([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) list.UpdateStateAndSave();
    });
    // If an assertion leaves the test early, the jthread's destructor still requests the stop and
    // joins. It is declared after both lists, so they outlive the thread.
    for (int round = 0; round < 50; ++round) {
        const GP_FileListHandle& next = round % 2 == 0 ? second : first;
        list.Assign(next.Content, next.ContentBytes);
        const std::string saved = home.Read("list");
        // The read may catch the list from before or after the swap, but not a mixture or a
        // half-written file. The valid sizes are 33 + 15 = 48 and 3 * 15 = 45 bytes, which is why
        // a failure prints the size.
        ASSERT_TRUE(saved == before || saved == after) << saved.size() << " bytes";
    }
}

TEST_F(DataFiles, AHostileFileListDoesNotLoad) {
    // Two dots inside a name are harmless and must load; only a whole path part of two dots is
    // refused.
    list.LoadFromBytes(AsBytes(Record("1", "a..b/c")));
    // In order: a step to the parent with either slash, an absolute path, dots as the version, a
    // zero byte inside the path, the same path twice, and a record of 18 bytes cut to 16.
    for (const std::string& file : {Record("1", "../x"), Record("1", "a\\..\\x"), Record("1", "/etc/x"),
                                    Record("..", "x"), Record("1", std::string("a\0b", 3)),
                                    Record("1", "a") + Record("2", "a"), Record("1", "long").substr(0, 16)}) {
        // No writable path is given, so each round reads the package file it has just written.
        EXPECT_FALSE(Await(list.LoadAsync(package.Write("filelist.json", file), {})));
        EXPECT_THAT(list.Content, ElementsAre(Key("a..b/c")));
    }
    log.TakeErrors();
}

TEST_F(DataFiles, LauncherTextsFollowTheLanguageAndUnknownCodesReadAsNumbers) {
    const std::vector<std::string> now{"now"};
    // No file has been read yet, so this text comes from the built-in words.
    EXPECT_EQ(GP_Localization::I18NFormat(GP_CODE::Inner_Common, now), "now");
    // Codes in the 30000s are shown with their number in brackets, so one without a text reads as
    // its number twice.
    EXPECT_EQ(GP_Localization::I18N(static_cast<GP_CODE>(30200)), "(30200)30200");
    // A prompt of the launch's first steps, before the texts are read: the client's own words, and its buttons'.
    int builtInPrompt = 0;
    EXPECT_EQ(GP_Localization::I18N(GP_CODE::Prompt_LoadClientVersionFailed, builtInPrompt),
              "(30101) A file of the installed game cannot be read. Try again?");
    // The last two digits of a prompt id are themselves the code of a button's text.
    EXPECT_EQ(GP_Localization::I18N(static_cast<GP_CODE>(builtInPrompt % 100)), "OK");
    EXPECT_EQ(GP_Localization::I18N(GP_CODE::Outer_LoadClientVersion), "20010") << "progress lines wait for the file";

    // The language is set before loading, because loading picks the words: eng is second in
    // nations, so the second word of each item is used.
    LoaderSettings::SetLangsCode("eng");
    texts.LoadFromString(kTexts);
    int promptId = 0;
    EXPECT_EQ(GP_Localization::I18NFormat(GP_CODE::Prompt_FixApplication, promptId, now), "(30010)Repair\nnow?");
    EXPECT_EQ(promptId, 102);

    LoaderSettings::SetLangsCode("fra");
    // Chooses the words again from the texts already loaded. With fra not among the nations, the
    // first one, chs, is used.
    GP_Localization::UpdateDicByNation();
    // An escape that is not known, an item without words, and one code given twice.
    for (const char* items : {R"({"Code": 1, "words": ["\\q"]})", R"({"Code": 1})",
                              R"({"Code": 1, "words": ["a"]}, {"Code": 1, "words": ["b"]})"}) {
        EXPECT_THROW(texts.LoadFromString(std::string("{\"items\": [") + items + "]}"), Error);
    }
    // The failed loads have left the earlier texts in place. Without arguments the {0} stays as it
    // is.
    EXPECT_EQ(GP_Localization::I18NFormat(GP_CODE::Prompt_FixApplication, std::nullopt), "(30010)修复{0}");

    // Even an empty document replaces the built-in words, so Inner_Common now reads as its number
    // and no longer as its argument.
    texts.LoadFromString("{}");
    EXPECT_EQ(GP_Localization::I18NFormat(GP_CODE::Inner_Common, now), "10001");
}

// A minimal described type with a plain value and a map, to see which of them the JSON handle
// writes.
struct Options {
    static void Describe(TypeBuilder<Options>& type) {
        type.Field("volume", &Options::volume, Stored).Field("levels", &Options::levels, Stored);
    }
    int volume = 0;
    std::map<std::string, int> levels;
};

TEST_F(DataFiles, HandlesTakeTheirContentWithoutSavingAndAutoSaveLaterChanges) {
    const auto handle = std::make_shared<GP_TextFileHandle>();
    handle->Request(home / "note", package.Write("note", "shipped"), {}, false, false);
    // Auto-save is switched on while the request is still running, so the arrival of the content
    // could already trigger a save; it must not.
    handle->SetAutoSaveState(true);
    StepUntil([&] { return handle->IsDone(); });
    EXPECT_EQ(handle->Content(), "shipped");
    EXPECT_FALSE(home.Has("note"));
    handle->SetContent("changed");
    EXPECT_EQ(home.Read("note"), "changed");

    GP_JsonFileHandle<Options> options(home.Write("options", R"({"volume": 0, "levels": {"a": 0}})"));
    // A field equal to its default is left out, so volume 0 disappears. The 0 inside the map is
    // kept, since there the key itself is information.
    EXPECT_EQ(Json::Parse(options.SaveToString()).Dump(), R"({"levels":{"a":0}})");
}

TEST(Manifest, KeysAreTheCrc64OfTheLowerCasedNames) {
    CRC64 crc;
    // The range starts at 1 and skips the x, leaving "123456789", the customary check input for
    // CRCs.
    crc.Update(AsBytes("x123456789"), 1, 10);
    EXPECT_EQ(crc.Value(), 0x62EC59E3F1A4F00A);

    crc.Reset();
    // The two names are joined with a bar and lower-cased, and a character outside ASCII counts as
    // a single question mark although it takes three bytes in UTF-8.
    crc.Update(AsBytes("ui/login|?anel"));
    EXPECT_EQ(GP_Manifest::GenerateHashcode("UI/Login", "面ANEL"), crc.Value());
}

// Numbers in the file are stored seven bits at a time, highest first, with the top bit set on
// every byte but the last: 82 2c is 2 * 128 + 44 = 300, and 81 80 00 is 1 * 16384.
TEST(Manifest, ResolvesABundleToTheCurrentVariantElseTheDefault) {
    // Variants chs and eng; key 16384 in bundle 300; 300 in eng and in chs, needing 5 and 9; 5 in chs only.
    const std::string file =
        FromHex("02 03636873 03656e67  01 822c 01 818000  03 822c 01 8fffffff7f 02 05 09  822c 00 01 00  05 00 02 00");
    GP_Manifest manifest;
    manifest.LoadFromBytes(AsBytes(file));
    EXPECT_THAT(manifest.ToBundleIds, ElementsAre(Pair(16384, 300)));
    EXPECT_EQ(AsText(manifest.SaveToBytes()), file);
    EXPECT_EQ(
        Json::Parse(manifest.SaveToString())["Bundles"].Items()[2].Dump(),
        R"({"BundleId":5,"BundleCrc":2,"Dependences":[],"BundlePath":"05/0005.chs","VariantName":".chs","IsValid":true})");

    // Variants are accepted with or without the leading dot.
    manifest.SetVariants(".eng", "ab");
    const auto& item = manifest.FindInternal(300);
    // The name is the id as four hex digits and the folder is its low byte: 300 = 0x012C gives
    // 2c/012c.
    EXPECT_EQ(item.BundlePath(), "2c/012c.eng");
    EXPECT_EQ(item.BundleCrc, 0xFFFFFFFF);
    // Bundle 5 exists only in chs and is found although neither requested variant is chs. Bundle 9
    // is not in the manifest, so the shared default item stands in for it.
    EXPECT_THAT(item.GetDependentItems(), ElementsAre(manifest.Bundles[2].get(), &GP_Manifest::BundleItem::Default()));

    // There is no fra, so the default variant decides between the two records of bundle 300.
    manifest.SetVariants("fra", "chs");
    EXPECT_EQ(manifest.FindInternal(300).BundlePath(), "2c/012c.chs");
}

TEST(Manifest, AHostileOrCutOffOneDoesNotLoad) {
    // 8fffffff7f is 4294967295, placed in turn as the number of variants, a name's length, the
    // number of bundles and the number of dependencies. The others are empty, list key 7 twice, or
    // stop inside a number. Only Error passes, so a std::bad_alloc from reserving that much would
    // fail the test.
    for (const char* digits : {"", "8fffffff7f", "01 8fffffff7f 61", "00 01 05 02 07 07 00", "00 00 8fffffff7f",
                               "00 00 01 05 00 00 8fffffff7f", "00 00 01 05 00 80"}) {
        EXPECT_THROW(GP_Manifest().LoadFromBytes(AsBytes(FromHex(digits))), Error) << digits;
    }
}

}  // namespace
}  // namespace noxa
