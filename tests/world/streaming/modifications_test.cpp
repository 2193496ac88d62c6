/*
 * Checks how recorded modifications, as text or as assets, reach the components of an object, and
 * how the helpers around them treat colors, files and paths. The first two tests write
 * modification records into pieces and let a whole scene stream in, while the next two spawn an
 * object and call ApplyModifiedValue or ApplyModifiedAsset on its components directly. A refused
 * modification shows either as a logged error or as a thrown Error, depending on the property, and
 * must leave the earlier value in place.
 */
#include "engine/gfx/renderers/lod_group.h"
#include "engine/anim/animator.h"
#include "engine/gfx/renderers/lens_flare.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/shading/material.h"
#include "engine/os/files.h"
#include "engine/reflect/field_path.h"
#include "rendering/globals/shader_variable_manager.h"
#include "resources/loader/assets.h"
#include "streamed_scene.h"
#include "support/pixel_test.h"
#include "world/camera/secondary_cameras.h"
#include "world/streaming/converter.h"
#include "world/streaming/property_setters.h"
#include "world/streaming/streaming_util.h"

namespace noxa {
namespace {

using testing::ElementsAre, testing::HasSubstr;
using ModificationsTest = test::StreamedSceneTest;

TEST_F(ModificationsTest, TheSoundOnesShowAndTheFaultyOnesAreLogged) {
    test::OpenScreen(64, 64);
    // The template has to be in `props` before Open, which installs the bundle.
    props["tower.template"] = R"({"name": "tower", "children": [{"name": "flag"}], "components": [
        {"type": "MeshFilter", "sharedMesh": "builtin:Cube"}, {"type": "MeshRenderer", "sharedMaterials": ["builtin:DefaultMaterial"]},
        {"type": "LodGroup"}, {"type": "ShaderVariableManager"}, {"type": "CameraFollow"}]})";
    // Makes one record: the path of the child, the component, and the index of the text in the
    // scene's table of values. AddValue appends to that table, so each call takes a new index. The
    // trailing comma lets the records be strung together, and the last one, written out by hand
    // below, goes without.
    const auto key = [&](const char* path, const char* component, const char* property, const char* value) {
        return Format(R"(["{0}", "{1}", [{2}]],)", path, component, AddValue(property, value));
    };
    // Two levels follow the leading 2, each with a number and a count of renderers: 0.01 with 3,
    // and 0.001 with 0.
    std::string keys = key("", "LodGroup", "m_LODs.Array", "2|0.01|3|0.001|0");
    keys += key("", "ShaderVariableManager", "_fogColor", "1,0.5,0,1");
    keys += key("", "CameraFollow", "dir.y", "0.5");
    keys += key("", "CameraFollow", "dir.z", "far");
    // Neither this unknown field nor the child "cellar", which the template lacks, is expected in
    // the log. They are passed over in silence.
    keys += key("", "CameraFollow", "noSuchField", "1");
    keys += key("cellar", "Transform", "m_LocalScale", "9,9,9");
    keys += key("", "Transform", "m_LocalScale", "2,2");
    keys += key("flag", "Transform", "!Destroy", "");
    // The eight calls above took the values 0 to 7 and the piece adds its name and place as 8 and
    // 9, so 99 is out of range. Of the assets, -1 is faulty but 0 is still applied, which the
    // green pixel shows.
    AddPiece(0, "Tower", {0, 0, 2}, "tower", "", keys + R"(["", "MeshRenderer", [99], [-1, 0]])");
    Open();
    FinishLoading();
    Step();

    // Exactly four errors, in the order of the records: the text "far" for a number, a scale of
    // two numbers, the missing value and the missing asset.
    EXPECT_THAT(log.TakeErrors(),
                ElementsAre(HasSubstr("DS_Modifications>> SetPropertyByReflection>> Exception = "),
                            HasSubstr("m_LocalScale: \"2,2\""), HasSubstr("no value 99"), HasSubstr("no asset -1")));
    SetGlobal("tower", SceneObject::Find("Tower"));
    // The refused "2,2" leaves the scale at 1, and "!Destroy" has removed the only child.
    RunLua(R"(assert(tower.transform.position.z == 2 and tower.transform.localScale.x == 1 and tower.transform.childCount == 0)
              assert(tower:GetComponent("ShaderVariableManager")._fogColor.g == 0.5))");
    // Only y was changed. The z of -8.5 is what the component had before, since "far" was refused.
    EXPECT_THAT(Find<CameraFollow>("Tower").dir, test::IsAt({0, 0.5f, -8.5f}));
    EXPECT_THAT(test::PixelAt(32, 32), test::IsColor(0, 255, 0));
    const std::vector<LodLevel>& levels = Find<LodGroup>("Tower").Levels();
    ASSERT_EQ(levels.size(), 2u);
    ASSERT_EQ(levels[0].renderers.size(), 3u);
    EXPECT_TRUE(!levels[0].renderers[0] && levels[0].renderers[2] == &Find<Renderer>("Tower"));
}

TEST_F(ModificationsTest, ASharedAssetStaysUntilItsLastUserUnloads) {
    // "Near" records the asset twice, once for a child that the crate does not have. Neither
    // record may leave a reference behind when the piece unloads.
    AddPiece(1, "Near", {0, 0, 50}, "crate", "", R"(["", "MeshRenderer", [], [0]], ["cellar", "MeshRenderer", [], [0]])");
    AddPiece(1, "Far", {0, 0, 0}, "crate", "", R"(["", "MeshRenderer", [], [0]])");
    Open();
    DS_SceneManager::AutoUnloadInstances = true;
    FinishLoading();
    const Ref<SceneObject> near = AwaitPiece("Near");
    const auto green = GP_Assets::FindAsset("props", "green", nullptr);

    // From z -30, "Near" at z 50 is 80 away and beyond the 60 of its layer, while "Far" at z 0 is
    // only 30 away and keeps the asset in use.
    MoveCamera({0, 0, -30});
    StepUntil([&] { return !near; });
    EXPECT_EQ(green->References, 1);
    MoveCamera({0, 0, -300});
    StepUntil([&] { return green->References == 0; });
}

TEST_F(ModificationsTest, EachKindOfTextReachesItsProperty) {
    SceneObject& object = test::Spawn(R"({"components": [{"type": "RectTransform"}, {"type": "MeshRenderer"},
        {"type": "LensFlare"}, {"type": "OffMeshLink"}, {"type": "NoxaScenePointLighting"}, {"type": "ShakeCamera"}]})");
    // Each row writes `text` to the recorded path and reads the result under the name that the
    // engine uses. Rows share their components and run in order: the unknown "m_Brightness" must
    // leave the shadow mode at the 3 written just before, and "yes" must leave _needShake false
    // until "true" sets it. Surplus numbers are ignored, as in "3,4,5" for a size of two.
    const struct {
        const char *component, *path, *text, *property;
        Value expected;
    } cases[] = {
        {"RectTransform", "m_SizeDelta", "3,4,5", "sizeDelta.y", 4.0},
        {"Transform", "m_LocalRotation", "0,1,0,0", "localRotation.y", 1.0},
        {"MeshRenderer", "m_Enabled", "true", "enabled", false},
        {"MeshRenderer", "m_CastShadows", "3", "shadowCastingMode", 3},
        {"MeshRenderer", "m_Brightness", "of another kind", "shadowCastingMode", 3},
        {"LensFlare", "m_Color", "0,0.25,0,1", "color.g", 0.25},
        {"OffMeshLink", "m_Activated", "0", "activated", false},
        {"NoxaScenePointLighting", "_lightParams.y", "2.5", "_lightParams.y", 2.5},
        {"ShakeCamera", "_needShake", "yes", "_needShake", false},
        {"ShakeCamera", "_needShake", "true", "_needShake", true},
        {"ShakeCamera", "_maxShakeTime", "7", "_maxShakeTime", 7},
    };
    for (const auto& [component, path, text, property, expected] : cases) {
        Component* target = object.GetComponent(component);
        ApplyModifiedValue(*target, path, text);
        EXPECT_TRUE(FieldPath::Resolve(target->GetType(), property).value().Get(ToValue(target)) == expected) << path;
    }

    auto& renderer = *object.GetComponent<Renderer>();
    ApplyModifiedValue(renderer, "m_Materials.Array.size", "2");
    // A negative count throws before anything changes, so the two slots made above remain.
    EXPECT_THROW(ApplyModifiedValue(renderer, "m_Materials.Array.size", "-1"), Error);
    EXPECT_EQ(renderer.SharedMaterials().size(), 2u);
    auto& group = object.AddComponent<LodGroup>();
    // An empty text, a table that announces two levels but ends within the first, and a level that
    // asks for two billion renderers.
    for (const char* text : {"", "2|0.5|1", "1|0.5|2000000000"}) EXPECT_THROW(ApplyModifiedValue(group, "m_LODs.Array", text), Error);
    EXPECT_EQ(DS_Converter::FromColor({1, 0.5f, 0, 1}), "1.0000,0.5000,0.0000,1.0000");
    // The constructor takes w first and the text has it last, so the identity (1, 0, 0, 0) ends in
    // 1. Quaternions get five decimals, colors four.
    EXPECT_EQ(DS_Converter::FromQuaternion({1, 0, 0, 0}), "0.00000,0.00000,0.00000,1.00000");
}

TEST_F(ModificationsTest, EachKindOfAssetReachesItsProperty) {
    SceneObject& object = test::Spawn(R"({"components": [{"type": "MeshFilter"}, {"type": "LensFlare"}, {"type": "Animator"},
        {"type": "MeshRenderer", "sharedMaterials": [null, null]}, {"type": "ShaderVariableManager"}, {"type": "CameraFollow"}]})");
    // Wraps the asset as a piece would hold it. The wrapper lives only for the call, so the
    // component must keep its own hold on the asset.
    const auto apply = [&](const char* component, const char* path, Object& asset) {
        DS_VirtualAsset held;
        held.asset = asset;
        ApplyModifiedAsset(*object.GetComponent(component), path, held);
    };
    apply("MeshFilter", "m_Mesh", Create<Mesh>());
    // The renderer is spawned with two empty slots, so index 1 exists. Only that slot is filled.
    apply("MeshRenderer", "m_Materials.Array.data[1]", Create<Material>());
    apply("LensFlare", "m_Flare", Create<Flare>());
    apply("Animator", "m_Controller", Create<AnimatorController>());
    apply("ShaderVariableManager", "_weatherCtrlTex", Create<Texture2D>());
    apply("CameraFollow", "target", object);
    EXPECT_TRUE(object.GetComponent<MeshFilter>()->sharedMesh);
    EXPECT_TRUE(object.GetComponent<Renderer>()->SharedMaterials()[1]);
    EXPECT_TRUE(object.GetComponent<LensFlare>()->flare);
    EXPECT_TRUE(object.GetComponent<Animator>()->Controller());
    EXPECT_TRUE(object.GetComponent<ShaderVariableManager>()->_weatherCtrlTex);
    EXPECT_TRUE(object.GetComponent<CameraFollow>()->target);

    // A mesh does not fit a field that took a scene object above. The mismatch is logged and does
    // not throw.
    apply("CameraFollow", "target", Create<Mesh>());
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("SetPropertyByReflection")));
}

TEST_F(ModificationsTest, TheBakingHelpersHandleFilesAndPaths) {
    const std::filesystem::path folder = home / "baked", outside = home / "outside";
    WriteFileAtomically(folder / "deep/a.txt", "abc");
    WriteFileAtomically(outside / "keep.txt", "");
    // The link tests that listing and deleting stop at it: "keep.txt" behind it must neither be
    // listed nor be lost.
    std::filesystem::create_directory_symlink(outside, folder / "link");
    EXPECT_THAT(DS_Util::RecursiveDirectory(folder), ElementsAre(folder / "deep", folder / "link", folder / "deep/a.txt"));
    EXPECT_EQ(DS_Util::GetFileMD5(folder / "deep/a.txt"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(DS_Util::GetFileMD5(folder / "none"), "");

    // The flag goes to the files below the folder and not to its directories.
    DS_Util::SetReadOnly(folder, true);
    EXPECT_TRUE(IsReadOnly(folder / "deep/a.txt") && !IsReadOnly(folder / "deep"));
    // With false the folder itself stays, but everything in it goes, the read-only file and the
    // link included.
    DS_Util::DeleteFileOrDirectory(folder, false);
    EXPECT_TRUE(std::filesystem::is_empty(folder) && FileExists(outside / "keep.txt"));

    // Backslashes become slashes first, giving "a/b/../c", and then ".." cancels "b".
    EXPECT_EQ(DS_Util::PathToEngine("a\\b/../c"), "a/c");
    SceneObject& root = test::Spawn(R"({"name": "a", "children": [{"name": "b", "children": [{"name": "c"}]}]})");
    // The two flags say whether the ends of the path are included. With both, "a/b/c" names the
    // root and the object. With neither, nothing is left between "a" and its direct child "b".
    EXPECT_EQ(DS_Util::GetRelativePath(&root, SceneObject::Find("c"), true, true), "a/b/c");
    EXPECT_EQ(DS_Util::GetRelativePath(&root, SceneObject::Find("b"), false, false), "");
}

}  // namespace
}  // namespace noxa
