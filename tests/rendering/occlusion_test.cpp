/*
 * Puts walls between the camera and a player and checks three ways of getting them out of view:
 * fading, a translucent shader and a cull distance. The components work over several frames, so
 * the tests step a set number of them and then read pixels. A second wall with the same material
 * stands beside the first to show that changes stay with the wall that is in the way.
 */
#include "rendering/cameras/occlusion_fade.h"
#include "rendering/cameras/occlusion_translucency.h"
#include "rendering/cameras/scene_view_camera_cull.h"
#include "support/rendering/render_test.h"

namespace noxa::test {
namespace {

/// A green player behind one of two red walls of the same material.
class OcclusionTest : public RenderTest {
protected:
    OcclusionTest() { camera.orthographicSize = 2; }

    MeshRenderer& AddWall(float x) {
        MeshRenderer& added = AddShape(Primitive::Cube, brick, {x, 0, -5});
        // The collider is there for the ray to hit.
        added.Owner().AddComponent<BoxCollider>();
        return added;
    }
    /// How many of the 16 pixels in the middle show the wall.
    static int WallPixels() {
        int count = 0;
        // A fading wall loses whole pixels one after another, so its progress is read as a count
        // over a block of 4 by 4, with 8 meaning half gone.
        for (int index = 0; index < 16; ++index) count += PixelAt(30 + index % 4, 30 + index / 4).r > 128;
        return count;
    }

    Material& brick = SampleMaterial(kProp, kRed);
    MeshRenderer& wall = AddWall(0);
    MeshRenderer& bystander = AddWall(1.3f);
    Transform& player = AddQuad(MaterialOf("Unlit", kGreen)).GetTransform();
};

TEST_F(OcclusionTest, AWallInTheWayFadesInAThirdOfASecondAndComesBack) {
    auto& fader = camera.Owner().AddComponent<CameraOcclusionTrans>();
    // With a second collider the ray hits this wall twice, which must still make one record.
    wall.Owner().AddComponent<SphereCollider>();
    SetGlobal("player", player);
    Step();
    RunLua("fader = CameraOcclusionTrans.instance; fader:SetPlayerTrans(player); fader:SetTransParentLayer(1)");
    Step(2);
    EXPECT_EQ(WallPixels(), 16) << "there is a ray only in every fourth frame";
    Step(5);
    EXPECT_NEAR(WallPixels(), 8, 1);
    EXPECT_EQ(fader.maskList.size(), 1u) << "one record, though it was hit twice";
    Step(6);
    EXPECT_EQ(WallPixels(), 0);
    // The bystander shares the material, so the fade must not be written into that.
    EXPECT_THAT(Seen({1.3f, 0}), IsColor(255, 0, 0));

    RunLua("fader:SetMaskEnable(false)");
    Step(16);
    EXPECT_EQ(WallPixels(), 16);
    EXPECT_TRUE(fader.maskList.empty());

    RunLua("fader:SetMaskEnable(true); fader.updateFrameInterval = 0");
    Step(5);
    // Clearing drops the records without restoring the walls. The mask is switched off in the same
    // call so that no new ray picks the wall up again, and it stays half faded.
    RunLua("fader:ClearMask(); fader:SetMaskEnable(false)");
    Step(10);
    EXPECT_NEAR(WallPixels(), 8, 1) << "forgotten as it was";

    RunLua("fader:SetMaskEnable(true)");
    Step();
    // The record still refers to this wall when it is destroyed, and the next frame must drop it.
    wall.Owner().DestroyImmediate();
    Step();
    EXPECT_TRUE(fader.maskList.empty());
}

TEST_F(OcclusionTest, TranslucencySwapsTheShaderOfAWallAndSwapsItBack) {
    camera.Owner().AddComponent<CameraOcclusionTranslucency>().SetPlayerTrans(player);
    Step(20);
    // Red 68 and green 187 add up to 255: the wall covers about 27 percent and the player shows
    // through with the rest.
    EXPECT_THAT(Seen({}), IsColor(68, 187, 0, 10));
    EXPECT_THAT(Seen({1.3f, 0}), IsColor(255, 0, 0));

    // Back in the way before it has recovered, it must not take the blending shader for its own.
    for (const auto& [y, frames] : {std::pair(5, 5), {0, 5}, {5, 20}}) {
        // The player steps out of the way at y = 5, returns at 0 after five frames, and then
        // leaves for long enough for the wall to recover.
        player.SetPosition({0, y, 0});
        Step(frames);
    }
    EXPECT_EQ(wall.SharedMaterial()->GetShader()->Name(), kProp);
    EXPECT_EQ(wall.SharedMaterial()->MainColor(), kRed);
}

TEST_F(OcclusionTest, TheCullDistanceHidesTheWorldsLayersUntilItIsLifted) {
    bystander.Owner().SetLayer(Layers::kUI);
    camera.layerCullDistances[Layers::kUI] = 50;  // Another layer's limit is not the component's business.
    auto& cull = camera.Owner().AddComponent<SceneViewCameraCull>();
    cull.SetLayerCullDis(2);
    // The centre is black because both the wall and the player behind it are culled, while the
    // bystander's layer keeps its own limit of 50.
    EXPECT_THAT(Draw(), IsColor(0, 0, 0));
    EXPECT_THAT(Seen({1.3f, 0}), IsColor(255, 0, 0));
    EXPECT_EQ(camera.layerCullDistances[Layers::kUI], 50);
    cull.SetEnabled(false);
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
}

}  // namespace

}  // namespace noxa::test
