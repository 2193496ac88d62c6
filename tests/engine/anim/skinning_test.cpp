#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/gfx/stage.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace noxa {
namespace {

using test::IsAt;
using testing::ElementsAre;

/// An arm along x with its elbow at 1: a shoulder vertex, one that both bones share, and a hand vertex.
class SkinningTest : public test::EngineTest {
protected:
    SkinningTest() {
        skin.sharedMesh = Create<Mesh>(MeshData{
            .positions = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
            .normals = {kUp, kUp, kUp},
            .indices = {0, 1, 2},
            .boneWeights = {{{0}, {1, 0, 0, 0}}, {{0, 1}, {0.5f, 0.5f, 0, 0}}, {{1}, {1, 0, 0, 0}}},
            .bindPoses = {Matrix4(1), Trs({-1, 0, 0}, {}, Vector3(1))},
        });
        skin.bones = {body, elbow};
        elbow.SetLocalPosition({1, 0, 0});
        elbow.SetLocalEulerAngles({0, 0, 90});
    }

    SkinnedMeshRenderer& skin = SceneObject::Create().AddComponent<SkinnedMeshRenderer>();
    Transform& body = skin.GetTransform();
    Transform& elbow = SceneObject::Create("elbow", &body).GetTransform();
    Mesh& baked = Create<Mesh>();
};

TEST_F(SkinningTest, ABakedPoseHasTheScaleButNotThePlaceAndStaysAsItWas) {
    skin.updateWhenOffscreen = true;
    body.SetPosition({10, 0, 0});
    body.SetLocalScale(Vector3(2));
    skin.BakeMesh(baked);
    EXPECT_THAT(skin.WorldBounds().Max(), IsAt({12, 2, 0}));

    elbow.SetLocalEulerAngles({});
    EXPECT_THAT(skin.PosedMesh()->Data().positions[2], IsAt({2, 0, 0}));
    EXPECT_THAT(baked.Data().positions, ElementsAre(IsAt({}), IsAt({1, 1, 0}), IsAt({2, 2, 0})));
    EXPECT_THAT(baked.Data().normals[2], IsAt(-kRight));
}

TEST_F(SkinningTest, AnUnchangedPoseIsNotSkinnedAgain) {
    const uint32_t revision = skin.PosedMesh()->Revision();
    EXPECT_EQ(skin.PosedMesh()->Revision(), revision);
}

TEST_F(SkinningTest, VerticesOfAMissingBoneKeepTheirPlace) {
    elbow.Owner().DestroyImmediate();
    EXPECT_THAT(skin.PosedMesh()->Data().positions[2], IsAt({2, 0, 0}));
    skin.bones.clear();
    EXPECT_THAT(skin.PosedMesh()->Data().positions[1], IsAt({1, 1, 0}));
}

TEST_F(SkinningTest, TheRootBoneCarriesTheRestBoundsUnlessEveryBoneIsFollowed) {
    Transform& hips = SceneObject::Create("hips", &body).GetTransform();
    elbow.SetLocalEulerAngles({});
    elbow.SetLocalPosition({4, 0, 0});  // The hand now reaches x = 5.
    const auto boundsWith = [&](Transform* root, bool everyBone) {
        skin.rootBone = root;
        skin.updateWhenOffscreen = everyBone;
        return skin.WorldBounds();
    };
    EXPECT_EQ(boundsWith(nullptr, false), (Bounds{{1, 0.5f, 0}, {1, 0.5f, 0}}));
    EXPECT_EQ(boundsWith(&elbow, false), (Bounds{{4, 0.5f, 0}, {1, 0.5f, 0}}));
    EXPECT_EQ(boundsWith(&hips, false), (Bounds{{1, 0.5f, 0}, {1, 0.5f, 0}}));
    hips.SetLocalPosition({0, 2, 0});
    EXPECT_EQ(boundsWith(&hips, false), (Bounds{{1, 2.5f, 0}, {1, 0.5f, 0}}));
    EXPECT_EQ(boundsWith(&hips, true), (Bounds{{2.5f, 0.5f, 0}, {2.5f, 0.5f, 0}}));
}

/// A quad with one bone, which is not below the skin's object.
class SkinCullingTest : public test::StageTest {
protected:
    SkinCullingTest() {
        MeshData quad = PrimitiveMesh(Primitive::Quad).Data();
        quad.boneWeights.assign(quad.positions.size(), {{0}, {1, 0, 0, 0}});
        quad.bindPoses = {Matrix4(1)};
        skin.sharedMesh = Create<Mesh>(quad);
        skin.bones = {bone};
        skin.SetSharedMaterial(test::MaterialOf("Unlit", test::kRed));
    }

    bool Drawn() { return Draw().r == 255; }

    SkinnedMeshRenderer& skin = SceneObject::Create("skin").AddComponent<SkinnedMeshRenderer>();
    Transform& bone = SceneObject::Create("bone").GetTransform();
};

TEST_F(SkinCullingTest, ASkinIsCulledByItsRootBoneAndPosedOffScreenOnlyWhenAskedTo) {
    EXPECT_TRUE(Drawn());
    skin.GetTransform().SetPosition({5, 0, 0});  // The bone keeps the quad in view.
    EXPECT_FALSE(Drawn());
    skin.rootBone = bone;
    EXPECT_TRUE(Drawn());

    bone.SetPosition({5, 0, 0});
    EXPECT_FALSE(Drawn());
    const int poses = skin.PoseCount();
    for (const float x : {6, 7}) {
        bone.SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_EQ(skin.PoseCount(), poses);
    skin.updateWhenOffscreen = true;
    for (const float x : {6, 7}) {
        bone.SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_EQ(skin.PoseCount(), poses + 2);
    EXPECT_FALSE(skin.IsVisible());
    Step();
    EXPECT_EQ(skin.PoseCount(), poses + 2);
}

}  // namespace
}  // namespace noxa
