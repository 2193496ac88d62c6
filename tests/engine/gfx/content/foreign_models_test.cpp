/*
 * Loads each glTF model of an installed package and sorts it into one of two outcomes: it is drawn
 * and enough of its pixels are counted, or it is refused with one error that names its file. The
 * folder of a model is read into memory first and opened as a bundle of its own, so loading works
 * from those bytes. The test gathers the paths that were refused and compares them at the end with
 * the table of expected refusals, which catches a difference in either direction. Bundle, object
 * and log are cleared within each round, since the next round counts pixels and errors afresh.
 */
#include <cmath>
#include <set>

#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/stage.h"
#include "engine/os/files.h"
#include "engine/scene/template.h"
#include "support/content.h"

namespace noxa::test {
namespace {

/// Models that nobody on this project made, from the operating system's package of test models.
const std::filesystem::path kModels = "/usr/share/assimp/models";

/// The models that are refused, each with a part of its reason; every other one must load and draw.
const std::map<std::string, std::string> kRefused = {
    {"glTF/BoxTextured-glTF/BoxTextured.gltf", "glTF 1.0"},
    {"glTF/BoxTextured-glTF-Binary/BoxTextured.glb", "binary of glTF 1.0"},
    {"glTF/BoxTextured-glTF-Embedded/BoxTextured.gltf", "glTF 1.0"},
    {"glTF/BoxTextured-glTF-MaterialsCommon/BoxTextured.gltf", "glTF 1.0"},
    {"glTF/CesiumMilkTruck/CesiumMilkTruck.gltf", "glTF 1.0"},
    {"glTF/IncorrectVertexArrays/Cube_v1.gltf", "glTF 1.0"},
    {"glTF/TwoBoxes/TwoBoxes.gltf", "glTF 1.0"},
    {"glTF2/BoxTextured-glTF-techniqueWebGL/BoxTextured.gltf", "requires the extension KHR_technique_webgl"},
    {"glTF2/draco/2CylinderEngine.gltf", "requires the extension KHR_draco_mesh_compression"},
    {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", "not a finite number"},
    {"glTF2/wrongTypes/badArray.gltf", "meshes[0].primitives is not an array"},
    {"glTF2/wrongTypes/badExtension.gltf", "KHR_texture_transform is not an object"},
    {"glTF2/wrongTypes/badNumber.gltf", "materials[0].normalTexture.index is missing"},
    {"glTF2/wrongTypes/badObject.gltf", "pbrMetallicRoughness is not an object"},
    {"glTF2/wrongTypes/badString.gltf", "scenes[0].name is not a string"},
    {"glTF2/wrongTypes/badUint.gltf", "is not a whole number"},
    {"glTF2/SchemaFailures/sceneWrongType.gltf", "scene is not a whole number"},
    {"glTF2/MissingBin/BoxTextured.gltf", "BoxTextured0.bin"},
    {"glTF2/IncorrectVertexArrays/Cube.gltf", "mesh \"Lines\" is made of lines"},
    {"glTF2/TestNoRootNode/NoScene.gltf", "no mesh and no animation"},
    {"glTF2/TestNoRootNode/SceneWithoutNodes.gltf", "no mesh and no animation"},
    {"glTF2/IndexOutOfRange/IndexOutOfRange.gltf", "exceeds its vertices"},
    {"glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf", "exceeds its vertices"},
    {"glTF2/RecursiveNodes/RecursiveNodes.gltf", "no mesh and no animation"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_00.gltf", "is made of points"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_01.gltf", "is made of lines"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_02.gltf", "is made of a line loop"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_03.gltf", "is made of a line strip"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_07.gltf", "is made of points"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_08.gltf", "is made of lines"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_09.gltf", "is made of a line loop"},
    {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_10.gltf", "is made of a line strip"},
};

struct Model {
    std::string path;  // Below kModels.
    Files folder;      // Its own folder, where the files that it refers to lie.
};

// Takes a snapshot of each model together with the files beside it. A folder with several models,
// such as wrongTypes, is read once for each of them, and each copy holds its siblings too.
std::vector<Model> ModelsOfThePackage() {
    std::vector<Model> models;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kModels)) {
        const std::string extension = entry.path().extension();
        if (extension != ".gltf" && extension != ".glb") continue;
        Model model{entry.path().lexically_relative(kModels)};
        for (const auto& file : std::filesystem::directory_iterator(entry.path().parent_path())) {
            // The key is the bare file name and subfolders are not entered, so the bundle knows a
            // file only by its name within the model's own folder.
            if (file.is_regular_file()) model.folder[file.path().filename()] = AsText(ReadFile(file.path()));
        }
        models.push_back(std::move(model));
    }
    // Directory iteration has no specified order. Sorting keeps a model's index, and so its bundle
    // name, the same from run to run on the same package.
    std::ranges::sort(models, {}, &Model::path);
    return models;
}

// Replaces separators and dots, so that the path becomes one flat file name:
// "glTF2/draco/2CylinderEngine.gltf" gives "model_glTF2_draco_2CylinderEngine_gltf".
std::string ScreenshotName(const std::string& path) {
    std::string name = "model_" + path;
    // The cast is needed because isalnum is undefined for a negative char, which a byte beyond
    // ASCII can be.
    std::ranges::replace_if(
        name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class ForeignModels : public PixelTest {
protected:
    // Ambient light alone makes the models visible, as no lamp is added here. The black background
    // is what DrawnPixels relies on to tell a model from the sky.
    ForeignModels() : PixelTest(160, 120) {
        camera.clearMode = ClearMode::SolidColor;
        camera.backgroundColor = Color::black;
        camera.fieldOfView = 40;
        SceneLighting::Current().ambientSkyColor = Color(0.6f, 0.6f, 0.6f);
    }

    /// Frames the object's bounds from where the format's own view looks at it, a little to the side and above, and
    /// counts the pixels that are not the sky.
    int DrawnPixels(const Bounds& bounds) {
        // The lower bound keeps the near plane above zero for an object without extent. For
        // extents of (1, 1, 1) the length is 1.73 and reach 5.54, which puts the planes at about
        // 0.055 and 22.
        const float reach = std::max(glm::length(bounds.extents), 0.001f) * 3.2f;
        camera.nearClipPlane = reach / 100;
        camera.farClipPlane = reach * 4;
        // The offset has length 1.118, so the camera stands about 1.02 reach away. A sphere around
        // the bounds has radius reach / 3.2 and fills a half angle of about 18 degrees, within the
        // 20 of half the field of view.
        camera.GetTransform().SetPosition(bounds.center + Vector3(0.3f, 0.4f, 1) * (reach / 1.1f));
        camera.GetTransform().LookAt(bounds.center);
        Step();
        const Picture screen = Screen::Capture();
        // A pixel that the model paints pure black counts as sky.
        return std::ranges::count_if(screen.pixels, [](Color32 pixel) { return pixel.r + pixel.g + pixel.b > 0; });
    }

    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
};

TEST_F(ForeignModels, EachModelOfThePackageDrawsOrIsRefusedWithItsFileAndReason) {
    // Without the folder the directory iterator would throw; this stops earlier and says what to
    // install.
    ASSERT_TRUE(std::filesystem::is_directory(kModels)) << "tools/setup/install.sh installs the test models";
    const std::vector<Model> models = ModelsOfThePackage();
    // Of these, 32 are in kRefused, which leaves 21 that must draw.
    EXPECT_EQ(models.size(), 53);
    std::set<std::string> refused;
    for (size_t index = 0; index < models.size(); ++index) {
        const Model& model = models[index];
        SCOPED_TRACE(model.path);
        // Several folders hold a BoxTextured.gltf, so the index is what tells their bundles and
        // error messages apart.
        const std::string bundleName = Format("foreign{0}", index);
        const std::filesystem::path file = model.path;
        Bundle& bundle = OpenBundle(bundleName, model.folder);
        SceneObject* loaded = bundle.Load<SceneObject>(file.stem().string());

        const std::vector<std::string> errors = log.TakeErrors();
        if (!loaded) {
            refused.insert(model.path);
            // More than a count: errors[0] is read next, and an assertion that fails here ends the
            // test for the remaining models too.
            ASSERT_EQ(errors.size(), 1);
            EXPECT_THAT(errors[0], testing::StartsWith(Format("{0}/{1}: ", bundleName, file.filename().string())));
            // at() would throw for a path that is not listed. Such a refusal is reported by the
            // comparison of the sets after the loop.
            if (kRefused.contains(model.path)) {
                EXPECT_THAT(errors[0], testing::HasSubstr(kRefused.at(model.path)));
            }
        } else {
            EXPECT_THAT(errors, testing::IsEmpty());
            SceneObject& object = Instantiate(*loaded);
            const auto renderers = object.GetComponentsInChildren<Renderer>();
            ASSERT_FALSE(renderers.empty());
            Bounds bounds = renderers.front()->WorldBounds();
            for (const Renderer* renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
            // Checked before the camera is placed from these numbers, because std::max in
            // DrawnPixels passes a NaN in its first argument through.
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_TRUE(std::isfinite(bounds.center[axis]) && std::isfinite(bounds.extents[axis]));
            }
            // More than 20 of the 19200 pixels must differ from the background.
            EXPECT_GT(DrawnPixels(bounds), 20);
            KeepScreenshot(ScreenshotName(model.path));
            // Otherwise this model would still stand in the scene when the pixels of the next one
            // are counted.
            object.DestroyImmediate();
        }
        bundle.Unload(true);
    }
    std::set<std::string> expected;
    for (const auto& [path, reason] : kRefused) expected.insert(path);
    EXPECT_EQ(refused, expected);
}

}  // namespace
}  // namespace noxa::test
