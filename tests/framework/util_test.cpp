#include "framework/util/util.h"

#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text/font.h"
#include "engine/gui/text/text.h"
#include "engine/os/environment.h"
#include "engine/os/java/desktop_java.h"
#include "engine/os/settings.h"
#include "framework/seams/platform_links.h"
#include "support/framework/framework_test.h"
#include "support/nginx.h"
#include "support/programs.h"

namespace noxa::test {
namespace {

using testing::HasSubstr;
using UtilTest = FrameworkTest;

TEST_F(UtilTest, TextsNumbersAndHashes) {
    // Each claim is a Lua expression that must be true. Some edges are easy to break: halves round
    // to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; the upper bound of an integer Random
    // is excluded, so Random(1, 2) is 1; an empty text passes IsNumber but not IsNumeric. The Long
    // value is 2^53 + 1, which a double cannot hold, so it is compared as text.
    for (const char* claim : {
             "Util.StringConcat('a', nil, 'c') == 'ac'",
             "Util.Int(2.5) == 2 and Util.Int(3.5) == 4 and Util.Int(-2.5) == -2 and Util.Int(' 12 ') == 12",
             "tostring(Util.Long('9007199254740993')):find('^9007199254740993')",
             "math.abs(Util.Float(1.125) - 1.12) < 1e-6",
             "Util.Random(1, 2) == 1 and Util.Random(0.25, 0.5) >= 0.25",
             "Util.Uid('room_12_345') == '345' and Util.Uid('room') == 'room'",
             "Util.Encode('剑!') == '5YmRIQ==' and Util.Decode('5YmRIQ==') == '剑!'",
             "Util.IsNumeric('1²½') and not Util.IsNumeric('-1') and not Util.IsNumeric('')",
             "Util.IsNumber('') and not Util.IsNumber('12a')",
             "Util.IntToPowerOfTwo(0) == 1 and Util.IntToPowerOfTwo(8) == 8 and Util.IntToPowerOfTwo(1025) == 2048",
             "Util.PCURLEncode('a/é') == 'A%2F%C3%A9'",
             "Util.md5('') == 'd41d8cd98f00b204e9800998ecf8427e'",
             "Util.CRC32('123456789') == 0xCBF43926 and Util.CRC32('') == 0",
             R"(Util.FullPathToHash('root /Ui\\Login/', 'root') == Util.CRC32('ui/login'))",
             "Util.LuaPath('Game.UI.Login.lua') == 'game/ui/login.lua'",
         }) {
        EXPECT_TRUE(Eval(claim).IsTruthy()) << claim;
    }
    // These must raise Lua errors rather than return a wrong value: 3e9 is above the 32-bit
    // maximum of 2147483647, and 0/0 is not a number.
    for (const char* fault : {"Util.Int(3e9)", "Util.Int('1.5')", "Util.Long(0/0)", "Util.Decode('?')"}) {
        EXPECT_NE(LuaError(fault), "") << fault;
    }
    EXPECT_THAT(LuaError("Util.md5file('/nowhere')"), HasSubstr("md5file() fail, error:"));
}

TEST_F(UtilTest, StandardToolsReadWhatItCompresses) {
    // The closing zero byte shows that data passes through Lua strings and files by length, not up
    // to a terminator.
    const std::string content = std::string(999, 'a') + '\0';
    home.Write("plain", content);
    SetGlobal("home", home.Path());
    // The field "odd" holds a table instead of a string, so converting it clears its target:
    // "gone" starts as 1 and must end as nil. The folders in "new/folder" do not exist beforehand
    // and have to be created by the call.
    RunLua(R"(
        local record = {text = Util.GetFileText(home .. "/plain"), odd = {}, gone = 1}
        Util.LuaStringToBytes(record, "text", "bytes")
        Util.LuaStringToBytes(record, "odd", "gone")
        Util.LzmaCompressDataToFile(record.bytes, home .. "/data.lzma", nil)
        Util.LzmaCompressFileToFile(home .. "/plain", home .. "/file.lzma")
        Util.ZipFile(home .. "/one.zip", home .. "/plain", "entry.txt")

        local packed = Util.LzmaCompressData(record.bytes)
        Util.LzmaDecompressDataToFile(packed, home .. "/new/folder/back")
        record.back = Util.LzmaDecompressData(packed)
        Util.BytesToLuaString(record, "back", "backText")
        assert(record.backText == record.text and record.gone == nil)
    )");
    EXPECT_EQ(Output({"xz", "-dc", "--format=lzma", home / "data.lzma"}), content);
    EXPECT_EQ(Output({"xz", "-dc", "--format=lzma", home / "file.lzma"}), content);
    EXPECT_EQ(Output({"unzip", "-p", home / "one.zip", "entry.txt"}), content);
    EXPECT_EQ(home.Read("new/folder/back"), content);

    std::string container = home.Read("data.lzma");
    // An LZMA header has five bytes of properties and then the unpacked size in eight bytes,
    // lowest first: 1000 is 0x3E8, stored as e8 03.
    EXPECT_EQ(ToHex(AsBytes(container.substr(5, 8))), "e803000000000000");
    // Byte 11 is the seventh byte of the size, so the header now claims 2^48 bytes more than the
    // data holds.
    container[11] = 1;
    EXPECT_THROW(Util::LzmaDecompressData(AsBytes(container)), Error);
}

TEST_F(UtilTest, DecompressingMoreThanTheLimitIsALuaError) {
    Settings::Set("ScriptDecodeLimit", "1000");
    // The limit is inclusive: 1000 bytes pass and 1001 fail.
    home.Write("fits", std::string(1000, 'a'));
    home.Write("over", std::string(1001, 'a'));
    // One container states its size and the other ends with a marker instead.
    SetGlobal("home", home.Path());
    for (const char* name : {"fits", "over"}) {
        // Here xz leaves the size out of the header and writes an end marker, so the limit can be
        // noticed only while decoding. The container from Util states its size up front.
        const std::string marker = Output({"xz", "--format=lzma", "-c", home / name});
        const std::string sized(AsText(Util::LzmaCompressData(AsBytes(home.Read(name)))));
        for (const auto& [form, container] : {std::pair{"marker", marker}, std::pair{"sized", sized}}) {
            // Stored both as a file and as a Lua global of the same name, because two of the calls
            // below take the data itself and the third takes a path.
            home.Write(Format("{0}_{1}", name, form), container);
            SetGlobal(Format("{0}_{1}", name, form), container);
        }
    }
    for (const char* form : {"Util.LzmaDecompressData({0})", "Util.LzmaDecompressDataToFile({0}, home .. '/out')",
                             "Util.LzmaDecompressFileToFile(home .. '/{0}', home .. '/out')"}) {
        for (const char* container : {"fits_marker", "fits_sized", "over_marker", "over_sized"}) {
            const std::string call = Format(form, container);
            SCOPED_TRACE(call);
            if (std::string_view(container).starts_with("fits")) {
                EXPECT_EQ(LuaError(call), "");
            } else {
                EXPECT_THAT(LuaError(call), HasSubstr("more than the 1000 bytes allowed"));
            }
        }
    }
    // The last two calls fail on 1001 bytes, yet the file holds no more than the 1000 allowed.
    EXPECT_EQ(home.Read("out"), std::string(1000, 'a'));
}

TEST_F(UtilTest, TheDataFolderFollowsThePlatform) {
    EXPECT_EQ(Util::GetWWWRelativePath(), "file:///" + home / "data/game");
    Environment::Get().platform = Platform::Windows;
    EXPECT_EQ(Util::DataPath(), package / "game");
    EXPECT_EQ(Util::GetWWWRelativePath(), "file://" + package / "");
    // The platform is still Windows here, so a true answer does not mean an Apple system.
    EXPECT_TRUE(Util::isApplePlatform());
    Environment::Get().platform = Platform::Other;
    EXPECT_EQ(Util::DataPath(), package.Path());
    // The editor flag changes the paths even though the platform stays Other.
    Environment::Get().isEditor = true;
    EXPECT_THAT(Util::GetRelativePath(), testing::EndsWith("/Assets/StreamingAssets/"));
    EXPECT_EQ(Util::CheckRuntimeFile(), -2);
}

TEST_F(UtilTest, ADownloadTellsItsCallbackWhetherItWorked) {
    const Nginx server;
    server.files.Write("notice.txt", "hello");
    Install({});
    Boot();
    SetGlobal("url", server.Url());
    // The callback runs for failures too. Booleans cannot be joined in Lua, hence tostring, and
    // the text of a file that was never saved reads as empty, so the missing one yields just
    // "false". The results are global so that the host can poll them.
    RunLua(R"(
        results = {}
        for _, name in ipairs {"notice.txt", "missing.txt"} do
            Util.DownloadFile(url .. name, Util.DataPath .. "/news/" .. name, function(worked, path)
                results[Util.GetFileName(path)] = tostring(worked) .. Util.GetFileText(path)
            end)
        end
    )");
    StepUntil([&] { return Eval("results['notice.txt'] and results['missing.txt']").IsTruthy(); });
    EXPECT_EQ(Eval<std::string>("results['notice.txt'] .. results['missing.txt']"), "truehellofalse");
    EXPECT_TRUE(log.TakeError("404"));
}

TEST_F(UtilTest, SceneObjectsAreFoundHiddenAndLayered) {
    // Two objects are called "c": one below the inactive "b" and one directly below "a".
    SetGlobal("a", Spawn(R"({"name": "a", "position": [0, 50, 0], "children": [
        {"name": "b", "active": false, "children": [{"name": "c", "components": [{"type": "LuaComponent"}]}]},
        {"name": "c"}]})"));
    // The recursive search goes depth first and enters inactive objects, so it finds a/b/c before
    // a/c. SetAllLayerByType then changes only the object that has a LuaComponent, leaving "b" on
    // layer 5. An active object can still count as hidden by its height: "a" stands at 50 and is
    // hidden once _hidePosY is 101.
    RunLua(R"(
        local deep = Util.FindChildRecursive(a.transform, "c")
        assert(Util.GetTransPath(deep) == "a/b/c" and Util.GetTransPath(nil) == "trans is null!")
        local b = Util.Child(a.transform, "b")
        assert(Util.Peer(b, "c") == Util.Child(a, "c") and Util.Peer(a, "c") == nil)

        Util.SetAllLayer(a, 5)
        Util.SetAllLayerByType(a, 9, "LuaComponent")
        assert(b.layer == 5 and deep.sceneObject.layer == 9)

        assert(Util.GetUIObjectActive(a) and not Util.GetUIObjectActive(b))
        Util._hidePosY = 101
        assert(not Util.GetUIObjectActive(a))
        Util.ClearChild(a.transform)
    )");
    // The children are counted after a frame, so they need not vanish within the call to
    // ClearChild.
    Step();
    EXPECT_EQ(Eval<int>("a.transform.childCount"), 0);
}

TEST_F(UtilTest, ATextsSizeIsSummedCharacterByCharacter) {
    auto& label = RectTransform::Create("Label").Owner().AddComponent<Text>();
    label.SetFontSize(20);
    const float bearing = label.GetFont().GetGlyph(U'日', 20)->Bearing();
    // With no bearing the sums below could not show whether it is added.
    ASSERT_GT(bearing, 0);
    // With a bearing of 2, for example, a line is 23 high, so the heights below are 25 for one
    // line and 48 for two.
    const float line = 1 + 20 + bearing;
    // A width of 0 means no wrapping: three characters of 20 make 60.
    EXPECT_EQ(Util::CalculateTextSize(label, "日日日", 0), Vector2(60, bearing + line));
    // Two characters take 40 of the 45 and a third would need 60, so four fill two lines. The
    // width returned is then the limit, not the 40 in use.
    EXPECT_EQ(Util::CalculateTextSize(label, "日日日日", 45), Vector2(45, bearing + 2 * line));
    EXPECT_EQ(Util::CalculateTextSize(label, "", 45), Vector2(45, 0));
}

TEST_F(UtilTest, JavaMethodsAreChosenByTheTypesThatAScriptNames) {
    // Captured by reference in the Java method below, so it must outlive the script's calls.
    std::string got;
    DesktopJava::Get()
        .Define(Util::kFileReadPlugin)
        .Static("Scale", [&](int32_t count, float factor,
                             std::string name) { got = Format("{0} {1} {2}", count, factor, name); })
        .Static("Twice", [](int32_t number) { return number * 2; });
    // The 3 counts the pairs of type name and value that follow. The names decide the conversion:
    // the number 5 arrives as the text "5" because it is marked "string".
    RunLua(R"(
        plugin = Util.AndroidFileReadClass()
        Util.CallJavaObjMethod_SpecielType(plugin, "Scale", true, 3, "int", 7, "float", 2, "string", 5)
        assert(Util.CallJavaObjStaticMethod_ReturnInt(plugin, "Twice", 4) == 8)
        assert(Util.CallJavaObjMethod_ReturnObj(Util.GetAndroidActivity(), "getApplicationContext") == Util.GetAndroidAppContext())
        Util.ChooseImage()
    )");
    EXPECT_EQ(got, "7 2 5");
    EXPECT_EQ(DesktopJava::Get().CallsOf("PickImage").size(), 1u);
    // Two pairs are announced but only one is given.
    EXPECT_THAT(LuaError("Util.CallJavaObjMethod_SpecielType(plugin, 'Scale', true, 2, 'int', 7)"),
                HasSubstr("needs a type"));
}

TEST_F(UtilTest, APictureGoesToTheAlbumOrElseToTheDataFolder) {
    const Sprite& sprite = Sprite::Of(Create<Texture2D>(4, 2), {0, 0, 1, 1});
    EXPECT_EQ(Util::SaveSpriteToAlbum(sprite, "hero"), home / "public/DCIM/hero.png");
    EXPECT_EQ(Picture::Decode(AsBytes(home.Read("public/DCIM/hero.png"))).width, 4);

    // Without this class the album cannot be looked up, so the save logs an error and falls back
    // to the data folder.
    DesktopJava::Get().Remove("android.os.Environment");
    EXPECT_EQ(Util::SaveSpriteToAlbum(sprite, "hero"), home / "data/hero.png");
    EXPECT_TRUE(log.TakeError("android.os.Environment") && home.Has("data/hero.png"));
    // Both saves send a broadcast, including the one that fell back.
    EXPECT_EQ(DesktopJava::Get().CallsOf("sendBroadcast").size(), 2u);
}

TEST_F(UtilTest, TheRemoteConsoleRunsTextsAndAnalyticsNeverFail) {
    struct Console : IRemoteConsole {
        void Start(const std::string&, const std::string&, const std::string&, const std::string&,
                   ScriptRunner runner) override {
            // The runner returns the script's result as text, an empty one if there is none, and
            // turns an error into its message and traceback instead of throwing.
            EXPECT_EQ(runner("return 'pong'"), "pong");
            EXPECT_EQ(runner("local silent"), "");
            const std::string failed = runner("error('typo')");
            EXPECT_THAT(failed, testing::StartsWith("[string \"LuaScriptManager\"]:1: typo\nstack traceback:"));
            EXPECT_THAT(failed, testing::Not(testing::HasSubstr(".cpp")));
            // Logged so that the test can tell that Start ran; otherwise the checks above could be
            // skipped unnoticed.
            Log::Info(failed);
        }
    };
    struct Analytics : IAnalytics {
        void Submit(const std::string& recordName, const std::string& json) override {
            Log::Info("sent " + recordName + json);
            // Thrown after logging, so the test sees that the record arrived and that the failure
            // does not reach the script.
            throw Error("no bridge");
        }
    };
    // Both seams are filled before the boot and the calls that use them.
    Seam<IRemoteConsole>::Fill(std::make_unique<Console>());
    Seam<IAnalytics>::Fill(std::make_unique<Analytics>());
    Boot();
    RunLua("Util.StartRemoteDebug('host', 'room'); Util.ReportSdkData('login', '{}', 'unused')");
    EXPECT_TRUE(log.Contains("typo") && log.Contains("sent login{}"));
}

}  // namespace
}  // namespace noxa::test
