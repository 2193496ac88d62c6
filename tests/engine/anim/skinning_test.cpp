#include <ranges>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/stage.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/imported.h"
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

TEST_F(SkinningTest, ThePoseStaysInTheObjectsSpaceWhereverTheObjectGoes) {
    Transform& carrier = SceneObject::Create("carrier").GetTransform();
    const std::function<void()> moves[] = {
        [&] {
            body.SetPosition({10, 0, 0});
        },
        [&] { body.SetParent(&carrier); },
        [&] {
            carrier.SetPosition({0, 5, 0});
        },
        [&] {
            carrier.SetEulerAngles({0, 90, 0});
        },
    };
    for (size_t index = 0; const auto& move : moves) {
        EXPECT_THAT(skin.PosedMesh()->Data().positions[2], IsAt({1, 1, 0})) << index++;
        move();
    }
    EXPECT_THAT(skin.PosedMesh()->Data().positions[2], IsAt({1, 1, 0}));
}

TEST_F(SkinningTest, ThePoseFollowsEveryChangeOfItsBonesAndOfWhatCarriesThem) {
    // The elbow hangs from a joint that is no bone; a second skin shares the elbow and goes away.
    Transform& joint = SceneObject::Create("joint", &body).GetTransform();
    elbow.SetParent(&joint, false);
    SkinnedMeshRenderer& other = SceneObject::Create().AddComponent<SkinnedMeshRenderer>();
    other.sharedMesh = skin.sharedMesh;
    other.bones = {other.GetTransform(), elbow};
    Transform& spare = SceneObject::Create("spare", &body).GetTransform();
    spare.SetLocalPosition({1, 0, 0});
    struct Change {
        std::function<void()> change;
        Vector3 hand;
    };
    const Change changes[] = {
        {[&] { joint.SetLocalPosition({0, 3, 0}); }, {1, 4, 0}},
        {[&] { joint.SetLocalEulerAngles({0, 0, -90}); }, {1, 2, 0}},
        {[&] { other.Owner().DestroyImmediate(); }, {1, 2, 0}},
        {[&] { elbow.SetLocalPosition({0, 0, 0}); }, {1, 3, 0}},
        {[&] { skin.bones = {body, spare}; }, {2, 0, 0}},
        {[&] { spare.SetLocalScale(Vector3(2)); }, {3, 0, 0}},
        {[&] { body.SetLocalPosition({5, 0, 0}); }, {3, 0, 0}},
    };
    EXPECT_THAT(other.PosedMesh()->Data().positions[2], IsAt({1, 1, 0}));
    EXPECT_THAT(skin.PosedMesh()->Data().positions[2], IsAt({1, 1, 0}));
    for (size_t index = 0; const auto& [change, hand] : changes) {
        change();
        EXPECT_THAT(skin.PosedMesh()->Data().positions[2], IsAt(hand)) << index++;
    }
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

TEST_F(SkinningTest, TheRestBoundsFollowTheMeshAndTheBonesListWhileTheRootStandsStill) {
    elbow.SetLocalEulerAngles({});
    skin.rootBone = elbow;
    EXPECT_EQ(skin.WorldBounds(), (Bounds{{1, 0.5f, 0}, {1, 0.5f, 0}}));
    const std::pair<std::function<void()>, Bounds> changes[] = {
        // The elbow now has the first bind pose, which leaves the mesh where the elbow is.
        {[&] {
             skin.bones = {elbow, body};
         },
         {{2, 0.5f, 0}, {1, 0.5f, 0}}},
        {[&] {
             skin.sharedMesh->Edit().positions[2] = {4, 0, 0};
         },
         {{3, 0.5f, 0}, {2, 0.5f, 0}}},
        // None of the bones: the elbow keeps the place that it has now relative to the mesh.
        {[&] { skin.bones = {body}; }, {{2, 0.5f, 0}, {2, 0.5f, 0}}},
        {[&] {
             elbow.SetLocalPosition({2, 0, 0});
         },
         {{3, 0.5f, 0}, {2, 0.5f, 0}}},
    };
    for (size_t index = 0; index < std::size(changes); ++index) {
        changes[index].first();
        EXPECT_EQ(skin.WorldBounds(), changes[index].second) << index;
    }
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

/// An arm of ten segments along x, bent up at its elbow in the middle, where the vertices share both bones. The device
/// bends it; a shader without the engine's include, and a skin of more bones than a shader takes, are skinned on the
/// processor. All three must look alike.
class SkinDrawingTest : public test::StageTest {
protected:
    SkinDrawingTest() {
        MeshData arm;
        for (int column = 0; column <= 10; ++column) {
            const float x = column * 0.16f - 0.8f;
            for (const float y : {-0.08f, 0.08f}) {
                arm.positions.push_back({x, y, 0});
                const float lower = column < 5 ? 0 : column > 5 ? 1 : 0.5f;
                arm.boneWeights.push_back({{0, 1}, {1 - lower, lower, 0, 0}});
            }
        }
        for (uint32_t first = 0; first + 3 < arm.positions.size(); first += 2)
            arm.indices.insert(arm.indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2});
        arm.bindPoses = {Matrix4(1), Matrix4(1)};
        rest = arm;
        skin.sharedMesh = Create<Mesh>(std::move(arm));
        skin.bones = {shoulder, elbow};
        elbow.SetLocalEulerAngles({0, 0, 90});
        skin.SetSharedMaterial(test::MaterialOf("Unlit", test::kRed));
    }

    Picture DrawnPicture() {
        Step();
        return Screen::Capture();
    }

    MeshData rest;
    SkinnedMeshRenderer& skin = SceneObject::Create("skin").AddComponent<SkinnedMeshRenderer>();
    Transform& shoulder = SceneObject::Create("shoulder", &skin.GetTransform()).GetTransform();
    Transform& elbow = SceneObject::Create("elbow", &shoulder).GetTransform();
};

TEST_F(SkinDrawingTest, TheDeviceBendsAsTheProcessorDoes) {
    const Picture bent = DrawnPicture();
    EXPECT_EQ(Seen({-0.5f, 0}), Color32(255, 0, 0, 255));
    EXPECT_EQ(Seen({0, 0.6f}), Color32(255, 0, 0, 255));
    EXPECT_EQ(Seen({0.5f, 0}), Color32(0, 0, 0, 255));
    // A new pose goes to the device as the bones alone.
    elbow.SetLocalEulerAngles({0, 0, 80});
    Step();
    EXPECT_EQ(DrawStats::Current().meshUploads, 0);
    elbow.SetLocalEulerAngles({0, 0, 90});

    const auto differences = [&](const Picture& other) {
        return std::ranges::count_if(std::views::iota(size_t{0}, bent.pixels.size()),
                                     [&](size_t i) { return bent.pixels[i] != other.pixels[i]; });
    };
    // Only pixels on an edge may differ, where the two round apart.
    skin.SetSharedMaterial(Create<Material>(&Shader::FromText(R"(#shader "Plain"
        #pass Main
        uniform mat4 noxa_ObjectToWorld, noxa_ViewProjection;
        #vertex
        void main() { gl_Position = noxa_ViewProjection * noxa_ObjectToWorld * vec4(aPosition, 1.0); }
        #fragment
        void main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); })")));
    EXPECT_LE(differences(DrawnPicture()), 8);

    skin.SetSharedMaterial(test::MaterialOf("Unlit", test::kRed));
    MeshData many = rest;
    many.bindPoses.resize(shader_ids::kMostBones + 1, Matrix4(1));
    skin.sharedMesh->Edit() = many;
    EXPECT_LE(differences(DrawnPicture()), 8);
    EXPECT_EQ(DrawStats::Current().meshUploads, 1);
}

/// Three arms of one mesh, each with a copy of one material that gives it its own tint, which the shader takes from
/// each instance.
class SkinInstancingTest : public test::StageTest {
protected:
    SkinInstancingTest() {
        MeshData arm;
        for (int column = 0; column <= 10; ++column) {
            for (const float y : {-0.08f, 0.08f}) {
                arm.positions.push_back({column * 0.16f - 0.8f, y, 0});
                const float lower = column < 5 ? 0 : column > 5 ? 1 : 0.5f;
                arm.boneWeights.push_back({{0, 1}, {1 - lower, lower, 0, 0}});
            }
        }
        for (uint32_t first = 0; first + 3 < arm.positions.size(); first += 2)
            arm.indices.insert(arm.indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2});
        arm.bindPoses = {Matrix4(1), Matrix4(1)};
        Mesh& mesh = Create<Mesh>(std::move(arm));
        Material& tinted = Create<Material>(&Shader::FromText(R"(#shader "Tinted"
            #instanced _Tint vector
            #include "noxa/core.glsl"
            #pass Main
            #if defined(INSTANCING_ON) && defined(VERTEX)
            #define _Tint noxa_InstanceVector(0)
            #else
            uniform vec4 _Tint;
            #endif
            varying vec4 vTint;
            #vertex
            void main() { vTint = _Tint; gl_Position = ObjectToClip(aPosition); }
            #fragment
            void main() { fragColor = vTint; })"));
        tinted.enableInstancing = true;
        for (const float x : {-0.6f, 0.f, 0.6f}) {
            SkinnedMeshRenderer& skin = SceneObject::Create("skin").AddComponent<SkinnedMeshRenderer>();
            skin.GetTransform().SetPosition({x, 0, 0});
            skin.GetTransform().SetLocalScale(Vector3(0.3f));
            Transform& shoulder = SceneObject::Create("shoulder", &skin.GetTransform()).GetTransform();
            elbows.push_back(&SceneObject::Create("elbow", &shoulder).GetTransform());
            skin.sharedMesh = mesh;
            skin.bones = {shoulder, *elbows.back()};
            Material& own = tinted.Copy();
            own.SetColor(PropertyId("_Tint"), std::array{test::kRed, test::kGreen, test::kBlue}[skins.size()]);
            skin.SetSharedMaterial(own);
            skins.push_back(&skin);
        }
    }

    /// Whether each arm shows its tint where its bend puts its hand: up for the first two, ahead for the last.
    void ExpectArms() {
        const std::array<Color32, 3> tints{Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255)};
        for (size_t index = 0; index < skins.size(); ++index) {
            SCOPED_TRACE(index);
            const float x = skins[index]->GetTransform().Position().x;
            const bool bent = index < 2;
            EXPECT_EQ(Seen({x - 0.15f, 0}), tints[index]);
            EXPECT_EQ(Seen({x, 0.18f}), bent ? tints[index] : Color32(0, 0, 0, 255));
            EXPECT_EQ(Seen({x + 0.18f, 0}), bent ? Color32(0, 0, 0, 255) : tints[index]);
        }
    }

    std::vector<SkinnedMeshRenderer*> skins;
    std::vector<Transform*> elbows;
};

TEST_F(SkinInstancingTest, SkinsOfOneMeshShareADrawWithTheirOwnPosesAndValuesAndLookAsTheyDoAlone) {
    elbows[0]->SetLocalEulerAngles({0, 0, 90});
    elbows[1]->SetLocalEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(DrawCalls(), 1);
    ExpectArms();
    const Picture together = Screen::Capture();

    for (SkinnedMeshRenderer* skin : skins) skin->SharedMaterial()->enableInstancing = false;
    Step();
    EXPECT_EQ(DrawCalls(), 3);
    ExpectArms();
    EXPECT_TRUE(Screen::Capture().pixels == together.pixels);

    // A value that the shader does not take from each instance keeps its copy apart.
    for (SkinnedMeshRenderer* skin : skins) skin->SharedMaterial()->enableInstancing = true;
    skins[1]->SharedMaterial()->SetFloat(PropertyId("_Other"), 1);
    Step();
    EXPECT_EQ(DrawCalls(), 3);
    skins[1]->SharedMaterial()->SetFloat(PropertyId("_Other"), 0);
    skins[2]->SharedMaterial()->SetFloat(PropertyId("_Other"), 0);
    skins[0]->SharedMaterial()->SetFloat(PropertyId("_Other"), 0);
    Step();
    EXPECT_EQ(DrawCalls(), 1);
    ExpectArms();
}

TEST_F(SkinInstancingTest, PosesWorkedOutAheadOfTheCamerasGiveWayToBonesMovedAfterThem) {
    // Each arm is a figure, whose pose is worked out on the pool; the last one's bones lie below an animator of their
    // own as well, which leaves it to be posed when the camera asks.
    for (SkinnedMeshRenderer* skin : skins) skin->Owner().AddComponent<Animator>();
    skins[2]->bones[0]->Owner().AddComponent<Animator>();
    Step();
    // The first elbow bends before the frame; the second only once the frame's poses have been worked out, and the
    // third bends before and straightens again after.
    elbows[0]->SetLocalEulerAngles({0, 0, 90});
    elbows[2]->SetLocalEulerAngles({0, 0, 90});
    Application::On(Phase::Canvases).Connect([&] {
        elbows[1]->SetLocalEulerAngles({0, 0, 90});
        elbows[2]->SetLocalEulerAngles({});
    });
    const int poses = skins[0]->PoseCount();
    Step();
    ExpectArms();
    Step();
    ExpectArms();
    EXPECT_EQ(skins[0]->PoseCount(), poses + 1);
}

TEST_F(SkinInstancingTest, AnAnimatedFigureBendsItsSkinAndWhatHangsFromItsBonesAndShowsScriptsTheFramesPose) {
    test::Imported content{{
        {"bend.asset", R"({"type": "AnimationClip", "loop": true, "length": 1,
            "tracks": [{"path": "shoulder/elbow", "property": "Rotation", "times": [0], "values": [0, 0, 90]}]})"},
        {"arm.asset", R"({"type": "AnimatorController", "states": [{"name": "bend", "clip": "bend"}]})"},
    }};
    for (size_t index = 0; index < 2; ++index) {
        skins[index]->Owner().AddComponent<Animator>().SetController(content.Get<AnimatorController>("arm"));
    }
    // The second arm holds something in its hand; the first has a script that looks at its elbow after the pose.
    Transform& held = SceneObject::Create("held", elbows[1]).GetTransform();
    held.SetLocalPosition({0.5f, 0, 0});
    Vector3 seenByScript;
    const auto looks =
        Application::On(Phase::Simulation).Connect([&] { seenByScript = elbows[0]->LocalEulerAngles(); });
    Step();
    ExpectArms();
    EXPECT_THAT(seenByScript, IsAt({0, 0, 90}));
    EXPECT_THAT(held.Position(), IsAt({0, 0.15f, 0}));
    EXPECT_THAT(elbows[1]->LocalEulerAngles(), IsAt({0, 0, 90}));

    // A script that straightens an elbow after the pose has its way until the next frame's pose.
    const auto straightens = Application::On(Phase::Simulation).Connect([&] { elbows[0]->SetLocalRotation({}); });
    Step();
    const float x = skins[0]->GetTransform().Position().x;
    EXPECT_EQ(Seen({x, 0.18f}), Color32(0, 0, 0, 255));
    EXPECT_EQ(Seen({x + 0.18f, 0}), Color32(255, 0, 0, 255));

    // Without its animator a figure keeps the last pose that it was given.
    Application::On(Phase::Simulation).Disconnect(looks);
    Application::On(Phase::Simulation).Disconnect(straightens);
    Step();
    skins[1]->Owner().GetComponent<Animator>()->Destroy();
    Step();
    EXPECT_THAT(elbows[1]->LocalEulerAngles(), IsAt({0, 0, 90}));
    ExpectArms();
}

}  // namespace
}  // namespace noxa
