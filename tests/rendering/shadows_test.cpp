/*
 * Checks where three kinds of shadow fall on a white ground: planar ones from a matrix, a dynamic
 * one from an added material, and projected ones from a camera rig. Each test places the cube or
 * the rig, steps a frame, and looks for a dark ground pixel at the point that the light direction
 * gives. The tests also move things afterwards or remove the component, so that a shadow left
 * behind would be noticed.
 */
#include "rendering/shadows/dynamic_shadow_partner.h"
#include "rendering/shadows/planar_shadows.h"
#include "rendering/shadows/projector_shadows.h"
#include "support/rendering/render_test.h"

namespace noxa::test {
namespace {

/// A unit cube three above white ground, seen from straight above.
class ShadowTest : public RenderTest {
protected:
    ShadowTest() { LookDown(5); }

    // The ground is white, so a green value below 180 means shadow.
    bool IsShaded(float x, float z) const { return Seen3D({x, 0, z}).g < 180; }

    MeshRenderer& ground = AddShape(Primitive::Plane, SampleMaterial(kGround));
    // Declared before the actor, whose initialiser uses it.
    Material& skin = SampleMaterial(kActor, kGreen);
    MeshRenderer& actor = AddShape(Primitive::Cube, skin, {0, 3, 0});
};

TEST_F(ShadowTest, APlanarShadowLandsWhereItsMatrixSaysAndFollowsTheRoot) {
    Step();
    EXPECT_FALSE(IsShaded(0, 2.67f));
    AddNew<SetShadowInfo>();
    Step();
    EXPECT_TRUE(IsShaded(0, 2.67f)) << "two above the scene's plane, slanted by 0.8 / 0.6";

    auto& own = AddNew<UpdatePlaneShadowPosY>();
    own._rootTrans = own.GetTransform();
    // The empty entry must be skipped without stopping the update of the skin.
    own._matList = {skin, nullptr};
    Step();
    // The component's plane is at its root's height, 0, so the cube is 3 above it. The shadow
    // moves 1/3 in x and 4/3 in z for each unit of height, which gives (1, 4).
    EXPECT_TRUE(IsShaded(1, 4));
    EXPECT_FALSE(IsShaded(0, 2.67f));

    own.GetTransform().SetPosition({0, 2, 0});
    Step();
    // With the root raised to 2, the cube is 1 above the plane and the shadow lands at (0.33,
    // 1.33).
    EXPECT_TRUE(IsShaded(0.33f, 1.33f));
    EXPECT_FALSE(IsShaded(1, 4));

    // While the root stands still, a matrix written into the material from elsewhere is put right in the next frame.
    skin.SetMatrix(PropertyId("_shadowMatrix"), own._translateMatrix);
    Step();
    EXPECT_TRUE(IsShaded(0.33f, 1.33f));

    SetGlobal("shadow", own);
    RunLua("shadow:SetMaterialPassEnable('PlanarShadow', false)");
    Step();
    EXPECT_FALSE(IsShaded(0.33f, 1.33f));
}

TEST_F(ShadowTest, ADynamicShadowAddsItsMaterialAndRemovesOnlyThat) {
    auto& partner = actor.Owner().AddComponent<DynamicShadowPartner>();
    partner.baseTransform = ground.GetTransform();
    partner.lightDirection = {-1, -1, 0};
    partner.shadowColor = Color::black;
    Step();
    // The light falls at 45 degrees towards negative x, so a cube 3 above the ground throws its
    // shadow to x = -3.
    EXPECT_TRUE(IsShaded(-3, 0));

    Material& overlay = MaterialOf("Particle");
    // The shadow's material sits at index 1, and an overlay is put after it. Removal must
    // therefore look for that very material and not simply drop the last one.
    actor.SetSharedMaterials({skin, actor.SharedMaterials()[1], overlay});
    partner.DestroyImmediate();
    Step();
    EXPECT_FALSE(IsShaded(-3, 0));
    EXPECT_THAT(actor.SharedMaterials(), testing::ElementsAre(&skin, &overlay));
}

TEST_F(ShadowTest, ARigCastsWhatItsCameraSeesAndFollowsItsTarget) {
    actor.Owner().SetLayer(Layers::NameToLayer("Water"));
    // The rig's camera sees only the actor's layer, and its projector ignores that layer, so the
    // actor casts the shadow but does not receive it. Both have the same pose, which makes the
    // projected picture line up with what was seen.
    SceneObject& rig = Spawn(R"({"name": "Rig", "components": [{"type": "ShadowScript"}, {"type": "ShadowFollowCom"}],
        "children": [
            {"name": "camera", "position": [0, 5, -5], "rotation": [45, 0, 0], "components": [{"type": "Camera",
                "orthographic": true, "cullingMask": "Water", "clearMode": "SolidColor", "backgroundColor": [0, 0, 0, 0]}]},
            {"name": "Projector", "position": [0, 5, -5], "rotation": [45, 0, 0], "components": [{"type": "Projector",
                "orthographic": true, "ignoreLayers": "Water",
                "material": {"type": "Material", "shader": "shaders/projected_shadow@resources"}}]}]})");
    rig.GetComponent<ShadowFollowCom>()->SetHeightTarget(actor.GetTransform());
    actor.GetTransform().SetPosition({2, 3, 0});
    Step();
    // Tilted by 45 degrees, the projection shifts the shadow by the height, from (2, 0) to (2, 3).
    // It would be at x = 0 if the rig had not followed its target.
    EXPECT_TRUE(IsShaded(2, 3));
    EXPECT_FALSE(IsShaded(0, 3));

    for (const auto& [distance, size] : {std::pair(10, 15), {25, 25}, {60, 40}}) {
        // The camera is placed this far above the actor, and a larger distance calls for a larger
        // projector: 10 gives 15, 25 gives 25 and 60 gives 40.
        camera.GetTransform().SetPosition({2, 3 + distance, 0});
        Step();
        EXPECT_FLOAT_EQ(rig.GetComponentInChildren<Projector>()->orthographicSize, size);
    }
}

}  // namespace

}  // namespace noxa::test
