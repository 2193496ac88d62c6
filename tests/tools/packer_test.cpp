/*
 * Tests the packer and the client as separate processes, judging them by exit status, output and
 * the files they leave. Each test gets a fresh temporary folder with a small valid source, which
 * `Pack` turns into the package that `Client` runs without a window. Tests then alter the source,
 * the package or the options, and check that a fault is reported precisely.
 */
#include "engine/core/text.h"
#include "engine/gfx/resources/picture.h"
#include "support/engine_test.h"
#include "support/programs.h"

namespace noxa::test {
namespace {

using testing::HasSubstr;

/// Drives the two programs from outside, on a source of a few files.
struct Programs : testing::Test {
    Programs() {
        folder.Write("source/version.json", R"({"AppVersion": "1.0.0", "ResVersion": "1"})");
        folder.Write("source/settings.json", R"({"Scenes": "first"})");
        folder.Write("source/resources/first.scene", R"({"objects": [{"components": [{"type": "Camera"}]}]})");
        folder.Write("source/bundles/props/wood/Oak.asset", R"({"type": "Material", "shader": "builtin:Lit"})");
    }

    ProgramResult Pack() {
        return test::Run({ProgramPath("noxa-pack"), folder / "source", "--package", folder / "package"});
    }
    // The common options go in front of the caller's. A test can therefore pass `--package` or
    // `--home` again and have its own value count, which the cases of bad options rely on.
    ProgramResult Client(std::vector<std::string> options) {
        options.insert(options.begin(),
                       {ProgramPath("noxa"), "--headless", "--home", folder / "home", "--package", folder / "package"});
        return test::Run(std::move(options));
    }

    TempFolder folder;
};

TEST_F(Programs, APackedSourceRunsAndQuitsCleanly) {
    ASSERT_EQ(Pack().errors, "");
    const ProgramResult run =
        Client({"--size", "32x16", "--frames", "2", "--fixed-step", "--screenshot", folder / "shot.png"});
    EXPECT_EQ(run.status, 0) << run.errors;
    // A PNG starts with 8 bytes of signature and 4 of chunk length, so the chunk's name is at
    // offset 12, followed by width and height in big-endian order: 0x20 is 32 and 0x10 is 16. The
    // explicit length of 12 keeps the zero bytes, at which the string would otherwise end.
    EXPECT_EQ(folder.Read("shot.png").substr(12, 12), std::string("IHDR\0\0\0\x20\0\0\0\x10", 12));
}

TEST_F(Programs, AReplayOperatesTheInterface) {
    folder.Write("source/resources/first.scene", R"({"objects": [{"name": "Cover", "components": [
        {"type": "EventSystem"}, {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "#Cover", "method": "SetActive", "argument": false}]}]}]})");
    ASSERT_EQ(Pack().errors, "");
    const auto pictureAfter = [&](const std::string& replay) {
        folder.Write("replay.txt", replay);
        const ProgramResult run = Client({"--size", "32x16", "--frames", "4", "--fixed-step", "--input",
                                          folder / "replay.txt", "--screenshot", folder / "shot.png"});
        // A failed run gives its error text instead of a picture, so one return value serves both
        // the drawn and the refused replays.
        return run.status == 0 ? folder.Read("shot.png") : run.errors;
    };
    const std::string untouched = pictureAfter("");
    // The point lies outside the 32 by 16 screen, so the picture must stay the same. The next
    // click hits the cover, whose button hides it. There the check for "IHDR" rules out that the
    // difference is merely an error text.
    EXPECT_EQ(pictureAfter("2 click 99 99"), untouched);
    EXPECT_THAT(pictureAfter("2 click 8 8"), testing::AllOf(HasSubstr("IHDR"), testing::Ne(untouched)));
    EXPECT_THAT(pictureAfter("2 clack"), HasSubstr("replay.txt, line 1"));
}

TEST_F(Programs, ThePackerNamesTheFileAndTheFieldAndWritesNothing) {
    // The template has two independent faults, an unknown field and a missing child template. Both
    // must be named in one run, so the packer may not stop at the first.
    folder.Write("source/bundles/town/Hut.template",
                 R"({"name": "Hut", "components": [{"type": "MeshFilter", "colour": 1}],
        "children": [{"template": "door@props/wood"}]})");
    const ProgramResult result = Pack();
    EXPECT_NE(result.status, 0);
    EXPECT_THAT(result.errors,
                HasSubstr("town/Hut.template: Hut: MeshFilter: MeshFilter has no stored field \"colour\""));
    EXPECT_THAT(result.errors, HasSubstr("there is no SceneObject \"door@props/wood\""));
    EXPECT_FALSE(folder.Has("package"));
}

TEST_F(Programs, ThePackerWarnsOfWhatAModelLeavesOutAndRefusesWhatItCannotDraw) {
    // The buffer holds 3 vertices of 3 floats with 4 bytes each, hence the 36 bytes. The second
    // node carries a camera only to provoke the warning, which goes to the output and leaves the
    // status at 0.
    const std::string triangle = R"({"asset": {"version": "2.0"}, "nodes": [{"mesh": 0}, {"camera": 0}],
        "cameras": [{"type": "perspective", "perspective": {"yfov": 1, "znear": 0.1}}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "mode": 4}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
    folder.Write("source/bundles/props/wood/sail.gltf", triangle);
    const ProgramResult packed = Pack();
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_THAT(packed.output, HasSubstr("props/wood/sail.gltf: its cameras are left out"));

    // Only the primitive mode changes, so the refusal can have no other cause than the points.
    folder.Write("source/bundles/props/wood/sail.gltf", text::Replace(triangle, R"("mode": 4)", R"("mode": 0)"));
    EXPECT_THAT(Pack().errors, HasSubstr("props/wood/sail.gltf: The mesh 0 is made of points"));
}

TEST_F(Programs, ThePackerRefusesWhatWouldFailAtRunTimeAndSaysWhatToChange) {
    // The sheet is 4 by 2 pixels, so the two sprites described below, of 2 by 2 each, fill it side
    // by side.
    const Bytes sheet = Picture(4, 2).EncodePng();
    folder.Write("source/bundles/uires/common/sheet.png", std::string(sheet.begin(), sheet.end()));
    folder.Write("source/bundles/uires/common/sheet.png.json",
                 R"({"sprites": {"Common_Window": {"rect": [0, 0, 2, 2]}, "Common_Gem": {"rect": [2, 0, 2, 2]}}})");
    folder.Write("source/bundles/uires/common/common.asset",
                 R"({"type": "SpriteAtlasData", "textures": ["sheet"], "sprites": ["sheet/Common_Window", "sheet/Common_Gem"]})");
    const auto level = [](const char* pieces) {
        // Doubled braces come out of `Format` as single ones; only {0} is replaced, by the list of
        // pieces.
        return Format(R"({{"objects": [{{"name": "Level", "components": [{{"type": "DS_SceneManager",
            "levelDistances": [10, 20], "cullingSphereCount": 2, "scenePieces": [{0}]}}]}}]}})",
                      pieces);
    };
    // These files must pack without errors first. The faulty versions below differ from them in
    // one detail, which shows that the detail is what gets refused.
    const std::pair<std::string, std::string> sound[] = {
        {"ui/window/Window.template",
         R"({"components": [{"type": "RectTransform"}, {"type": "AS_Image", "m_SpriteId": "Common_Window@uires/common"}]})"},
        {"scene/field/field.scene", level(R"({"pieceIndex": 0, "layerIndex": 1, "spheres": [[0, 0, 0, 1]]},
                                            {"pieceIndex": 1, "layerIndex": 2, "spheres": [[5, 0, 0, 1]]})")},
    };
    for (const auto& [file, content] : sound) folder.Write("source/bundles/" + file, content);
    ASSERT_EQ(Pack().errors, "");
    // The successful run left a package, which would defeat the later checks that a refused source
    // writes none.
    std::filesystem::remove_all(folder / "package");

    // Each entry holds a file, its faulty content and the expected message. In the scene, the
    // layers run 2, 1 instead of 1, 2, so the complaint falls on piece 1.
    const std::tuple<std::string, std::string, std::string> faults[] = {
        {"props/wood/Stump.template", R"({"name": "Stump", "components": [{"type": "MeshFilter", "sharedMsh": null}]})",
         "props/wood/Stump.template: Stump: MeshFilter: MeshFilter has no stored field \"sharedMsh\" (did you mean "
         "`sharedMesh`?)"},
        {"ui/window/Window.template",
         R"({"components": [{"type": "RectTransform"}, {"type": "AS_Image", "m_SpriteId": "Common_Windw@uires/common"}]})",
         "ui/window/Window.template: there is no sprite \"Common_Windw\" in the atlas uires/common (did you mean "
         "`Common_Window`?)"},
        {"ui/window/Window.template",
         R"({"components": [{"type": "RectTransform"}, {"type": "AS_Image", "m_SpriteId": "Bag_Sword@uires/bag"}]})",
         "the sprite id \"Bag_Sword@uires/bag\" names no atlas: there is no asset bag in a bundle uires/bag"},
        {"scene/field/field.scene", level(R"({"pieceIndex": 0, "layerIndex": 2, "spheres": [[0, 0, 0, 1]]},
                                            {"pieceIndex": 1, "layerIndex": 1, "spheres": [[5, 0, 0, 1]]})"),
         "scene/field/field.scene: The description of DS_SceneManager on Level is refused: the layer 1 of piece 1 is "
         "out of order or has no distance"},
    };
    for (const auto& [file, content, message] : faults) {
        // The earlier content is kept so that the file can be restored after the case; otherwise
        // its fault would also fail the cases after it. Empty means that there was no such file,
        // as with the stump, and it is then removed.
        const std::string path = "source/bundles/" + file, before = folder.Has(path) ? folder.Read(path) : "";
        folder.Write(path, content);
        const ProgramResult result = Pack();
        EXPECT_NE(result.status, 0) << message;
        EXPECT_THAT(result.errors, HasSubstr(message));
        EXPECT_FALSE(folder.Has("package"));
        if (before.empty()) std::filesystem::remove(folder / path);
        else folder.Write(path, before);
    }
    // Sprite ids are also checked inside the string literals of Lua scripts, not just in the
    // fields of components.
    folder.Write("source/lua/Bag.lua", R"(local id = "Common_Gems@uires/common")");
    EXPECT_THAT(Pack().errors, HasSubstr("lua/Bag.lua: there is no sprite \"Common_Gems\" in the atlas uires/common"));
}

TEST_F(Programs, ABadOptionOrPackageGetsOneClearLine) {
    Pack();
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--size", "0x9"}, "--size is WxH"},
        {{"--frames"}, "--frames needs a value"},
        {{"--platform", "moon"}, "not \"moon\""},
        {{"--package", folder.Path()}, "it has no version.json"},
        {{"--set", "Scenes=nowhere"}, "no first scene"},
        {{"--home", "/proc/noxa-home"}, "the home folder /proc/noxa-home cannot be made: No such file or directory"},
    };
    for (const auto& [options, message] : cases) {
        const ProgramResult result = Client(options);
        EXPECT_EQ(result.status, 2) << message;
        EXPECT_THAT(result.errors, HasSubstr(message));
        // Exactly one line break means that the message is a single line, with no trace or usage
        // text around it.
        EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
    }
}

TEST_F(Programs, WithoutADisplayAWindowedRunGetsOneClearLine) {
    ASSERT_EQ(Pack().errors, "");
    // This bypasses `Client`, which would add `--headless`. `env -u` removes the variables through
    // which a display could be found, so the outcome does not depend on the machine that runs the
    // test.
    const ProgramResult result =
        test::Run({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u",
                   "SDL_VIDEODRIVER", ProgramPath("noxa"), "--home", folder / "home", "--package", folder / "package"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "noxa: The window cannot be opened: there is no display\n");
}

TEST_F(Programs, ADamagedPackageGetsOneClearLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"version.json", "version.json: Bad JSON"},
        {"settings.json", "settings.json: Bad JSON"},
        {"resources.bundle", "resources.bundle: The file is not a bundle"},
    };
    for (const auto& [file, message] : cases) {
        // Packing again in each round replaces the file that the last round damaged, so only one
        // file is broken at a time.
        ASSERT_EQ(Pack().errors, "");
        folder.Write(std::string("package/") + file, "{broken");
        const ProgramResult result = Client({"--frames", "2", "--fixed-step"});
        EXPECT_EQ(result.status, 2) << message;
        EXPECT_THAT(result.errors, HasSubstr(message));
        EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
    }
    ASSERT_EQ(Pack().errors, "");
    // This is well-formed JSON but an array, so it passes the parser and must be caught by the
    // check of its type.
    folder.Write("package/version.json", R"(["1.0.0"])");
    EXPECT_THAT(Client({"--frames", "2"}).errors, HasSubstr("version.json: it is not a JSON object"));
}

}  // namespace
}  // namespace noxa::test
