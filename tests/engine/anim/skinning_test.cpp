#include "engine/anim/skinned_mesh_renderer.h"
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

}  // namespace
}  // namespace noxa
