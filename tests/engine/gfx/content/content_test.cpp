/*
 * Builds small models, pictures and a whole scene in memory or from the test's folder, loads them
 * and judges the result by the loaded objects, the log and drawn pixels. TriangleModel and
 * SquareModel write a glTF file with its buffer; a test may swap one piece of the triangle's text
 * to damage or extend it. The courtyard tests share ShowAndCheck, which needs an open screen: one
 * opens it without a window, the other on a virtual display, whose captured image and events are
 * then checked too.
 */
#include "support/content.h"
#include "engine/assets/importer.h"
#include "engine/assets/scene_loader.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/forward_renderer.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/stage.h"
#include "engine/reflect/registry.h"
#include "engine/scene/template.h"
#include "support/programs.h"
#include "support/virtual_display.h"

namespace noxa::test {
namespace {

using Content = StageTest;

std::string PngOf(const Picture& picture) {
    return std::string(AsText(picture.EncodePng()));
}

/// A triangle that faces +z in the file's own space, moved by 0.25 along its x, with a picture beside it.
Files TriangleModel(std::string_view from = "{", std::string_view to = "{") {
    // Nine floats of positions take 36 bytes, six of texture coordinates reach byte 60 and three
    // one-byte indices byte 63, which are the offsets and lengths named in the JSON. Changing one
    // means changing the other.
    ByteWriter buffer;
    for (const float number : {0, 0, 0, 1, 0, 0, 0, 1, 0, /* texture coordinates */ 0, 1, 1, 1, 0, 0})
        buffer.Write(number);
    for (const uint8_t index : {0, 1, 2}) buffer.Write(index);
    Picture skin(8, 8, {255, 0, 0});
    std::fill_n(skin.pixels.begin(), 32, Color32{0, 255, 0});
    std::string model = R"({"asset": {"version": "2.0"},
        "nodes": [{"name": "Mast", "children": [1]}, {"name": "Sail", "mesh": 0, "translation": [0.25, 0, 0]}],
        "meshes": [{"name": "Cloth", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0}], "images": [{"uri": "skin.png"}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC2"},
                      {"bufferView": 0, "byteOffset": 60, "componentType": 5121, "count": 3, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteLength": 63}], "buffers": [{"uri": "data.bin", "byteLength": 63}]})";
    // Swaps the first occurrence only, and from must occur in the text, since replace throws for a
    // position that was not found. The default swaps a brace for itself.
    model.replace(model.find(from), from.size(), to);
    return {{"boat.gltf", model}, {"data.bin", std::string(AsText(buffer.Take()))}, {"skin.png", PngOf(skin)}};
}

TEST_F(Content, APictureGivesATextureAndSpritesOrACubeMap) {
    Bundle& bundle =
        OpenBundle("art", {{"icons.png", PngOf(Picture(8, 4))},
                           {"icons.png.json", R"({"filterMode": "Point", "sprite": {"border": [1, 1, 2, 2]},
                                                               "sprites": {"sword": {"rect": [4, 0, 4, 2]}}})"},
                           {"sky.png", PngOf(Picture(12, 2))},
                           {"sky.png.json", R"({"cube": true})"}});
    EXPECT_EQ(Ref(bundle.Load<Texture2D>("icons"))->filterMode, FilterMode::Point);
    EXPECT_EQ(Ref(bundle.Load<Sprite>("icons"))->border, Vector4(1, 1, 2, 2));
    // The rectangle 4, 0, 4, 2 divided by the picture's 8 by 4 pixels.
    EXPECT_EQ(Ref(bundle.Load<Sprite>("icons/sword"))->Uv(), Rect(0.5f, 0, 0.5f, 0.5f));
    // Six faces side by side in 12 by 2 pixels are 2 wide each.
    EXPECT_EQ(Ref(bundle.Load<Cubemap>("sky"))->Width(), 2);
}

TEST_F(Content, AModelComesWithItsNodesMaterialsAndPictures) {
    Bundle& bundle = OpenBundle("boat", TriangleModel());
    SceneObject& boat = Instantiate(*Ref(bundle.Load<SceneObject>("boat")));
    // The file's x axis is mirrored on loading, so 0.25 becomes -0.25; z keeps its direction, as
    // the normal below shows.
    EXPECT_EQ(Ref(boat.GetTransform().Find("Mast/Sail"))->Position(), Vector3(-0.25f, 0, 0));
    EXPECT_EQ(Ref(bundle.Load<Mesh>("boat/Cloth"))->Data().normals[0], kForward);

    SceneLighting::Current().ambientSkyColor = Color::white;
    // Turned to face the camera, which also brings the triangle back to x = 0.25. The point (0.35,
    // 0.7) is then within it: 0.1 + 0.7 is less than 1.
    boat.GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_THAT(Draw({0.5f, 0.2f}), IsColor(0, 255, 0));
    EXPECT_THAT(Seen({0.35f, 0.7f}), IsColor(255, 0, 0));
}

TEST_F(Content, ADamagedModelIsALoadError) {
    // Each pair breaks one thing. Offset 41 lands inside the float 1 at bytes 40 to 43 (00 00 80
    // 3F), so the indices read 0, 128 and 63 for three corners; the children entry makes the sail
    // the parent of its own parent; the last path is not among the model's files.
    const std::pair<const char*, const char*> damages[] = {
        {R"("count": 3)", R"("count": 300)"},
        {R"("byteOffset": 60)", R"("byteOffset": 41)"},
        {R"("byteLength": 63)", R"("byteLength": 99)"},
        {R"("POSITION": 0)", R"("POSITION": 7)"},
        {R"("mesh": 0)", R"("children": [0])"},
        {R"("source": 0)", R"("source": 4)"},
        {"skin.png", "data.bin"},
        {"data.bin", "/etc/passwd"},
    };
    for (const auto& [from, to] : damages) {
        const Files files = TriangleModel(from, to);
        const AssetFile file{"boat", ToBytes(files.at("boat.gltf")), {}, [&](std::string_view path) {
                                 return files.contains(std::string(path)) ? ToBytes(files.at(std::string(path)))
                                                                          : throw Error("No such file");
                             }};
        struct Sink final : ImportSink {
            void Add(Object&) override {}
            void AddPart(std::string_view, Object&) override {}
            const JsonLoader& Loader() override { return loader; }
            void Warn(std::string_view) override {}
            JsonLoader loader;
        } sink;
        // The importer works in two calls, one for the file and one for the sink; an error from
        // either passes.
        EXPECT_THROW((*Importers::Find(".gltf"))(file)(sink), Error) << to;
    }
}

TEST_F(Content, AnEmissiveTextureGlowsWithoutLight) {
    SceneLighting::Current().ambientSkyColor = Color::black;
    // Black base colour and no ambient light leave the emissive texture as the source of the
    // colours seen.
    Bundle& bundle = OpenBundle("boat", TriangleModel(R"({"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}})",
                                                      R"({"pbrMetallicRoughness": {"baseColorFactor": [0, 0, 0, 1]},
                                  "emissiveTexture": {"index": 0}, "emissiveFactor": [1, 1, 1]})"));
    Instantiate(*Ref(bundle.Load<SceneObject>("boat"))).GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_THAT(Draw({0.5f, 0.2f}), IsColor(0, 255, 0));
    EXPECT_THAT(Seen({0.35f, 0.7f}), IsColor(255, 0, 0));
}

/// A square of four corners, from (0, 0) to (1, 1) in the file's space, that glows green.
Files SquareModel(int mode, const std::vector<float>& corners) {
    ByteWriter buffer;
    for (const float number : corners) buffer.Write(number);
    // Doubled braces come out of Format as single ones; only {0} is filled in. There are no
    // indices, so the corners count in the order given: 12 floats, 48 bytes.
    const std::string model = Format(R"({{"asset": {{"version": "2.0"}},
        "nodes": [{{"mesh": 0}}], "meshes": [{{"name": "Tile", "primitives": [{{"attributes": {{"POSITION": 0}}, "mode": {0}, "material": 0}}]}}],
        "materials": [{{"pbrMetallicRoughness": {{"baseColorFactor": [0, 0, 0, 1]}}, "emissiveFactor": [0, 1, 0]}}],
        "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"}}],
        "bufferViews": [{{"buffer": 0, "byteLength": 48}}], "buffers": [{{"uri": "data.bin", "byteLength": 48}}]}})",
                                     mode);
    return {{"tile.gltf", model}, {"data.bin", std::string(AsText(buffer.Take()))}};
}

TEST_F(Content, StripsAndFansOfTrianglesAreDrawnWholeAndLinesAreRefusedByName) {
    SceneLighting::Current().ambientSkyColor = Color::black;
    const std::pair<int, std::vector<float>> shapes[] = {
        {5, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}},  // A strip, whose second triangle turns the other way.
        {6, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}},  // A fan about its first corner.
    };
    for (const auto& [mode, corners] : shapes) {
        SCOPED_TRACE(mode);
        Bundle& bundle = OpenBundle("tiles", SquareModel(mode, corners));
        SceneObject& tile = Instantiate(*Ref(bundle.Load<SceneObject>("tile")));
        tile.GetTransform().SetEulerAngles({0, 180, 0});
        Step();
        // The strip is split along one diagonal and the fan along the other, so of the four points
        // at least one lies in each triangle of either shape. A missing triangle leaves its point
        // without green.
        for (const Vector2& point :
             {Vector2(0.2f, 0.2f), Vector2(0.8f, 0.8f), Vector2(0.8f, 0.2f), Vector2(0.2f, 0.8f)})
            EXPECT_THAT(Seen(point), IsColor(0, 255, 0)) << point.x << ", " << point.y;
        // Both go before the next shape, which opens a bundle of the same name and must not be
        // hidden by this tile.
        tile.DestroyImmediate();
        bundle.Unload(true);
    }

    Bundle& lines = OpenBundle("lines", SquareModel(1, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}));
    EXPECT_EQ(lines.Load<SceneObject>("tile"), nullptr);
    EXPECT_TRUE(log.TakeError("lines/tile.gltf: The mesh \"Tile\" is made of lines"));
}

TEST_F(Content, AModelSaysWhatItLeavesOutAndRefusesAMisspeltSetting) {
    Files files = TriangleModel(R"("nodes": [)",
                                R"("cameras": [{"type": "perspective", "perspective": {"yfov": 1, "znear": 0.1}}],
        "extensionsUsed": ["KHR_texture_transform"], "nodes": [)");
    OpenBundle("boat", files).Load<SceneObject>("boat");
    EXPECT_TRUE(log.Contains("boat/boat.gltf: its cameras are left out"));
    EXPECT_TRUE(log.Contains("boat/boat.gltf: what the extension KHR_texture_transform adds is left out"));
    Bundle::Find("boat")->Unload(true);

    // The model's one material has no name and goes by Material0, which the second case misspells;
    // the last case is not valid JSON.
    const std::pair<const char*, const char*> settings[] = {
        {R"({"material": {}})", R"(The model has no import setting "material" (did you mean `materials`?))"},
        {R"({"materials": {"Materail0": "builtin:Default"}})",
         R"(The model has no material "Materail0" (did you mean `Material0`?))"},
        {R"({"clips": {"Walk": {}}})", R"(The model has no clip "Walk")"},
        {R"({"materials": })", "its import settings, boat.gltf.json, are damaged"},
    };
    for (const auto& [given, fault] : settings) {
        files["boat.gltf.json"] = given;
        EXPECT_EQ(OpenBundle("boat", files).Load<SceneObject>("boat"), nullptr) << given;
        EXPECT_TRUE(log.TakeError(Format("boat/boat.gltf: {0}", fault))) << given;
        Bundle::Find("boat")->Unload(true);
    }
}

/// Draws the objects' "Highlight" passes over everything.
class HighlightFeature final : public RendererFeature, RenderPass {
public:
    static void Describe(TypeBuilder<HighlightFeature>& type) {
        type.Name("HighlightFeature").Field("filter", &HighlightFeature::m_Filter, Stored);
    }

private:
    void Create() override { renderPassEvent = RenderPassEvent::AfterTransparents; }
    void AddRenderPasses(ForwardRenderer& renderer, RenderingData&) override { renderer.EnqueuePass(*this); }
    void Execute(RenderContext& context, RenderingData&) override {
        context.DrawRenderers(m_Filter.ToFilter(), DrawOrder::FarToNear);
    }

    FilterSettings m_Filter;
};

Picture Paving() {
    Picture picture(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Stones are 32 by 16 pixels, and each second row is shifted by 16. For x = 20, y = 20
            // the row is 1 and along is 36: past the two pixels of joint, a stone of shade 0.72 +
            // 0.05 * 2 plus noise.
            const int along = (x + y / 16 % 2 * 16) % 64;
            const float shade = along % 32 < 2 || y % 16 < 2 ? 0.45f
                                                             : 0.72f + 0.05f * ((along / 32 + y / 16) % 3) +
                                                                   0.1f * PerlinNoise(x * 0.3f, y * 0.3f);
            picture.At(x, y) = Color32::From({shade, shade * 0.93f, shade * 0.8f});
        }
    }
    return picture;
}

class Courtyard : public EngineTest {
protected:
    void ShowAndCheck(const std::string& screenshot) {
        // The type is registered before the files are installed and the scene loaded, so that they
        // can name the feature.
        TypeRegistry::Get().Add<HighlightFeature>();
        Files files = SourceFiles("tests/engine/gfx/content/courtyard");
        files["paving.png"] = PngOf(Paving());
        InstallResources(files);
        EXPECT_NE(Shader::Find("Courtyard/Gem"), nullptr);
        SceneLoader::LoadNow("courtyard");
        Step(2);
        KeepScreenshot(screenshot);

        const auto seen = [](Vector3 point) {
            // Looks up a place in the world through the main camera, so the checks name spots of
            // the courtyard and not pixels.
            const Vector3 pixel = Camera::Main()->WorldToScreenPoint(point);
            return PixelAt(RoundToInt(pixel.x), RoundToInt(pixel.y));
        };
        EXPECT_LT(seen({-1.6f, 0, 1.2f}).r + 50, seen({0.3f, 0, -2}).r) << "The pillar's shadow";
        EXPECT_THAT(seen({60, 0, 140}), IsColor(191, 214, 235, 12)) << "The fog";
        EXPECT_GT(seen({3, 0.6f, 4.4f}).g, 220) << "The gem behind the pillar, by the custom pass";
        EXPECT_THAT(PixelAt(60, 335), IsColor(204, 34, 34)) << "The overlay camera's bar";
    }
};

TEST_F(Courtyard, IsDrawnFromABundleWithoutAWindow) {
    OpenScreen(640, 360);
    ShowAndCheck("courtyard_headless");
}

class CourtyardWindow : public Courtyard {
protected:
    // Shuts down while display still exists: members go only after this body has run.
    ~CourtyardWindow() override { ShutDown(); }

    VirtualDisplay display;
    int events = 0;
};

TEST_F(CourtyardWindow, IsDrawnInAWindowThatPassesItsEventsOn) {
    // Connected before the window opens, so that its first events count too.
    Screen::WindowEvents().Connect([&](const SDL_Event&) { ++events; });
    Screen::Open({.width = 640, .height = 360});
    ShowAndCheck("courtyard_window");
    const auto shown = [&] {
        // The window of 640 by 360 sits in the middle of the display, so subtracting half its size
        // gives its corner; 60, 335 is then the overlay bar's pixel checked above.
        return display.Capture().At(VirtualDisplay::kWidth / 2 - 320 + 60, VirtualDisplay::kHeight / 2 - 180 + 335);
    };
    StepUntil([&] { return testing::Value(shown(), IsColor(204, 34, 34)); });

    Output({"xdotool", "search", "--name", "Noxa", "windowsize", "500", "300"});
    StepUntil([] { return Screen::Width() == 500; });
    EXPECT_GT(events, 0);
}

}  // namespace
}  // namespace noxa::test
