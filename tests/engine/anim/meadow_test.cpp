/*
 * Plays a small game scene from end to end: a generated ranger model walks across a meadow by
 * navigation mesh, with animation, footsteps, sparks, physics and rendering working together. The
 * fixture generates the art, imports it with the texts below and opens the scene. From then on the
 * agent's path drives the Walker script, which sets the animator's parameter, and the walk's
 * events come back to the script as footsteps. One test looks at the pose alone, the other follows
 * the whole walk.
 */
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/os/files.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "support/heard.h"
#include "support/imported.h"
#include "support/near.h"
#include "support/pixel_test.h"
#include "support/programs.h"

namespace noxa {
namespace {

using test::IsAt;

constexpr const char* kRecipe = R"({"sources": [{"model": "meadow.gltf"}, {"model": "props.gltf", "obstacle": true}]})";

constexpr const char* kController = R"({"type": "AnimatorController", "parameters": [["moving", "Bool"]], "states": [
    {"name": "idle", "clip": "ranger/idle", "transitions": [{"to": "walk", "conditions": [["moving"]]}]},
    {"name": "walk", "clip": "ranger/walk", "transitions": [{"to": "idle", "conditions": [["moving", "IfNot"]]}]}]})";

// The capsule's centre is half its height up, so its bottom sits at the ranger's origin, at the
// feet. The sound is fully spatial and does not start by itself, so what is heard comes from
// footsteps. Sparks are emitted by distance only and stay in world space, which leaves a trail
// behind a moving ranger and adds none while it stands.
constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 5.5, -10], "rotation": [21, 0, 0], "components": [
        {"type": "Camera", "fieldOfView": 42, "clearMode": "SolidColor", "backgroundColor": "#A8D4F0"},
        {"type": "AudioListener"}]},
    {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "lightType": "Directional", "shadows": "Soft"}]},
    {"name": "Ground", "template": "meadow", "components": [{"type": "NavMeshSurface", "data": "paths"}]},
    {"template": "props"},
    {"name": "Ranger", "template": "ranger", "position": [-5, 0.6, 0], "components": [
        {"type": "Animator", "controller": "gait"},
        {"type": "NavMeshAgent", "speed": 2},
        {"type": "CapsuleCollider", "center": [0, 0.95, 0], "height": 1.9, "radius": 0.35},
        {"type": "AudioSource", "clip": "footstep", "playOnEnable": false, "spatialBlend": 1, "minDistance": 8},
        {"type": "Walker"}],
     "children": [{"name": "Sparks", "position": [0, 0.4, 0], "components": [{"type": "ParticleSystem",
        "main": {"startLifetime": "0.8..1.4", "startSpeed": 0.3, "startSize": "0.04..0.12", "startRotation": 45,
                 "startColor": "#FFF6C0..#FFB040", "simulationSpace": "World", "gravityModifier": -0.05},
        "emission": {"rateOverTime": 0, "rateOverDistance": 25},
        "shape": {"shapeType": "Sphere", "radius": 0.3}}]}]}]})";

/// What a game's script would do.
struct Walker final : Component {
    static void Describe(TypeBuilder<Walker>& type) {
        // The scene text refers to the component by this type name, and the clip events find the
        // method by its name.
        type.Name("Walker").Method("OnFootDown", &Walker::OnFootDown, ByName);
    }

    void OnFootDown(int foot) {
        feet.push_back(foot);
        Owner().GetComponent<AudioSource>()->Play();
    }

    void Update() override {
        // The agent alone decides the gait: the walk starts once it has a path and ends when the
        // path is used up.
        Owner().GetComponent<Animator>()->SetBool("moving", Owner().GetComponent<NavMeshAgent>()->HasPath());
    }

    std::vector<int> feet;
};

class MeadowTest : public test::PixelTest {
protected:
    MeadowTest() : PixelTest(960, 540) {
        // Has to come before the scene is opened, which creates a Walker from its name.
        TypeRegistry::Get().Add<Walker>();
        test::Output({"/usr/bin/python3", test::SourcePath("tools/art/make_meadow.py"), home / "art"});
        test::Files files{{"paths.nav", kRecipe}, {"gait.asset", kController}};
        for (const auto& file : std::filesystem::directory_iterator(home / "art")) {
            files[file.path().filename()] = AsText(ReadFile(file));
        }
        test::Imported content(files);
        Scenes::Open("walk", LoadSceneMode::Single,
                     [&] { return Template::LoadAll(Json::Parse(kScene)["objects"], "walk", content.Loader()); });
        // The collider goes on the very object that has the ground's mesh, so that the rays of the
        // walking test have something to hit.
        SceneObject::Find("Ground")->GetComponentInChildren<MeshRenderer>()->Owner().AddComponent<MeshCollider>();
        ranger = SceneObject::Find("Ranger");
    }

    Vector3 Position() const { return ranger->GetTransform().Position(); }

    Ref<SceneObject> ranger;
};

TEST_F(MeadowTest, AModelsClipsBendItsSkinTheWayTheyWereMade) {
    auto& skin = *ranger->GetComponentInChildren<SkinnedMeshRenderer>();
    // Nothing has played yet, so bending the skin by its bones must give back the shape it was
    // made with.
    EXPECT_THAT(skin.PosedMesh()->GetBounds().Max(), IsAt(skin.sharedMesh->GetBounds().Max()));

    // A quarter into the walk the left leg, which is on the left, is forward.
    auto& animator = *ranger->GetComponent<Animator>();
    // Without this the walk's transition back to idle would have its condition met.
    animator.SetBool("moving", true);
    animator.Play("walk", 0.25f);
    // No time passes; it only applies the pose at the quarter chosen above.
    animator.Advance(0);
    const Vector3 knee = ranger->GetTransform().Find("hips/leg_L/shin_L")->Position() - Position();
    EXPECT_THAT(knee, IsAt({-0.12f, 0.43f, 0.23f}, 0.01f));
    EXPECT_GT(skin.PosedMesh()->GetBounds().Max().z, 0.45f);
}

TEST_F(MeadowTest, ARangerWalksRoundTheRocksHeardTrailingSparksAndIsPicked) {
    auto& agent = *ranger->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({5, 1, 0}));
    // A straight way has two points, its start and its end. A third shows that the path bends
    // round an obstacle.
    EXPECT_GT(agent.Path().waypoints.size(), 2u);

    test::Heard heard;
    // Walks until the ranger reaches x or has no path left, checking at each frame that its feet
    // are on the ground: a ray from 1 above them must travel about 1. The 200 frames are a limit
    // for a ranger that gets stuck. A failed ASSERT leaves only this lambda, not the test.
    const auto walkTo = [&](float x) {
        for (int frame = 0; frame < 200 && agent.HasPath() && Position().x < x; ++frame) {
            Step(1, 0.1);
            const auto ground = Physics::Raycast({Position() + kUp, -kUp});
            ASSERT_TRUE(ground);
            ASSERT_NEAR(ground->distance, 1, 0.15f) << Position().x;
        }
    };
    walkTo(-2);
    EXPECT_GT(heard.frames.size(), 0u);
    const Vector2 onTheLeft = heard.TakePeak();
    // The ranger is still at negative x, to the left of the listener on the camera, so the left
    // channel, x, must be the louder one.
    EXPECT_GT(onTheLeft.x, std::max(onTheLeft.y, 0.1f));

    walkTo(1.5f);
    test::KeepScreenshot("meadow");
    const auto sparks = ranger->GetComponentInChildren<ParticleSystem>()->Particles();
    ASSERT_GT(sparks.size(), 20u);
    // The first particle is the oldest, left well behind; the last has just been emitted, within
    // the shape's radius of 0.3 and a little drift.
    EXPECT_LT(sparks.front().position.x, Position().x - 1);
    EXPECT_NEAR(sparks.back().position.x, Position().x, 0.4f);

    // A point on the chest, 1.15 above the feet. The same screen point serves twice: its pixel
    // must show the red tunic, and the ray back through it must meet the ranger first.
    const Vector2 onScreen(Camera::Main()->WorldToScreenPoint(Position() + kUp * 1.15f));
    const Color32 tunic = test::PixelAt(onScreen.x, onScreen.y);
    EXPECT_GT(tunic.r, tunic.g * 2);
    const auto picked = Physics::RaycastAll(Camera::Main()->ScreenPointToRay(onScreen));
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(picked[0].GetTransform(), &ranger->GetTransform());

    // No x is that large, so only the end of the path or the frame limit stops this walk.
    walkTo(kInfinity);
    // Gives the script time to notice that the path is gone and the animator time to change its
    // state.
    Step(2);
    EXPECT_THAT(Position(), IsAt({5, 1, 0}, 0.6f));
    EXPECT_EQ(ranger->GetComponent<Animator>()->CurrentState().name, "idle");
    const std::vector<int>& feet = ranger->GetComponent<Walker>()->feet;
    EXPECT_GT(feet.size(), 10u);
    // Two equal neighbours would mean that a footstep was sent twice or that one between them was
    // lost.
    EXPECT_EQ(std::ranges::adjacent_find(feet), feet.end()) << "left and right take turns";
}

}  // namespace
}  // namespace noxa
