/*
 * Simulates particle systems built from JSON settings and checks their counts, motion and start
 * values, then draws some of them and reads back pixels. The expected numbers assume that thirty
 * steps make one second of simulated time. Tests that need exact particles switch off automatic
 * emission and call Emit, because its particles exist at once, without waiting for a step.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/shading/material.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"
#include "support/near.h"
#include "support/pixel_test.h"

namespace noxa {
namespace {

using test::IsAt, test::IsColor, test::PixelAt;

// The object stays inactive until the settings are loaded, so the system never starts with its
// defaults. A system that plays on activation thus begins with the right delay, duration and
// bursts.
ParticleSystem& MakeSystem(std::string_view settings, Transform* parent = nullptr) {
    SceneObject& object = SceneObject::Create("Effect", parent);
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    JsonLoader().Load(Json::Parse(settings), ToValue(system));
    object.SetActive(true);
    return system;
}

// Particle positions are stored in simulation space, so they have to be transformed before
// comparing them across spaces.
Vector3 WorldPosition(const ParticleSystem& system, size_t index) {
    return TransformPoint(system.SimulationToWorld(), system.Particles()[index].position);
}

using ParticlesTest = test::EngineTest;

TEST_F(ParticlesTest, RatesBurstsAndTheLimitDecideTheCount) {
    // The 60 frames last two seconds: 7.3 * 2 = 14.6 gives 14, and a delayed, unlooped second at
    // 10.3 gives 10. With a duration of 0.9, bursts of 5 fall at 0, 0.9 and 1.8 and bursts of 1 at
    // 0.5 and 1.4, which makes 17. Moving 6 units at 2.05 a unit gives 12.
    const std::pair<const char*, size_t> cases[] = {
        {R"({"emission": {"rateOverTime": 7.3}})", 14},
        {R"({"emission": {"rateOverTime": 100}, "main": {"maxParticles": 9}})", 9},
        {R"({"emission": {"rateOverTime": 10.3}, "main": {"startDelay": 0.5, "duration": 1, "loop": false}})", 10},
        {R"({"emission": {"rateOverTime": 0, "bursts": [[0, 5], [0.5, 1]]}, "main": {"duration": 0.9}})", 17},
        {R"({"emission": {"rateOverTime": 0, "rateOverDistance": 2.05}})", 12},
        {R"({"emission": {"enabled": false}})", 0},
    };
    for (const auto& [settings, count] : cases) {
        ParticleSystem& system = MakeSystem(settings);
        for (int frame = 0; frame < 60; ++frame) {
            system.GetTransform().Translate({0.1f, 0, 0});
            Step();
        }
        EXPECT_EQ(system.Particles().size(), count) << settings;
    }
}

TEST_F(ParticlesTest, PauseFreezesAndStopLetsParticlesLiveOutInChildrenToo) {
    ParticleSystem& parent = MakeSystem(R"({"main": {"loop": false, "duration": 0.1, "startLifetime": 0.1}})");
    ParticleSystem& child = MakeSystem(R"({"main": {"startLifetime": 1}})", &parent.GetTransform());
    // Half a second is more than the parent's 0.1 of emission plus 0.1 of lifetime, so it has
    // stopped by itself while the looping child goes on.
    Step(15);
    EXPECT_TRUE(parent.IsStopped());
    const Particle oldest = child.Particles()[0];

    parent.Pause();
    // Two seconds would outlast the child's lifetime of 1, so finding the same particle in the
    // same place proves that time stood still.
    Step(60);
    EXPECT_FALSE(child.IsStopped());
    EXPECT_EQ(child.Particles()[0].position, oldest.position);
    parent.Play();
    Step();
    // The same seed shows that the child resumed; a restart would have replaced its particles.
    EXPECT_EQ(child.Particles()[0].randomSeed, oldest.randomSeed);
    EXPECT_NE(child.Particles()[0].position, oldest.position);

    parent.Stop();
    // After half a second, emission has ended but the youngest particles still have half their
    // life left. The 16 steps that follow take the total just past one second.
    Step(15);
    EXPECT_TRUE(child.IsStopped());
    EXPECT_FALSE(child.Particles().empty());
    Step(16);
    EXPECT_TRUE(child.Particles().empty());
    // Emitting by hand works on a stopped system too.
    child.Emit(1);
    EXPECT_EQ(child.Particles().size(), 1u);
}

TEST_F(ParticlesTest, ParticlesMoveWithTheirSimulationSpace) {
    Transform& raft = SceneObject::Create().GetTransform();
    using enum ParticleSimulationSpace;
    // The drift is how far each space carries a particle after its birth: Local goes along with
    // the system, World with nothing and Custom with the raft. The raft keeps moving from round to
    // round, but only its 7 units after Emit count.
    for (const auto& [space, drift] : {std::pair{Local, Vector3(5, 0, 0)}, {World, {}}, {Custom, {0, 0, 7}}}) {
        ParticleSystem& system = MakeSystem(R"({"main": {"startSpeed": 2, "gravityModifier": 1},
            "emission": {"enabled": false}, "shape": {"enabled": false}})");
        system.main.simulationSpace = space;
        system.main.customSimulationSpace = raft;
        // This turns the forward direction upwards. After one second the height is 2 - 9.81 / 2,
        // with gravity pulling along the world's axis even in the rotated local space.
        system.GetTransform().SetEulerAngles({-90, 0, 0});
        system.Emit(1);
        system.GetTransform().SetPosition({5, 0, 0});
        raft.Translate({0, 0, 7});
        Step(30);
        EXPECT_THAT(WorldPosition(system, 0), IsAt(drift + kUp * (2 - 9.81f / 2)));
    }
}

TEST_F(ParticlesTest, StartValuesComeFromRangesAndCurves) {
    ParticleSystem& system = MakeSystem(R"({"emission": {"enabled": false},
        "main": {"duration": 2, "startSize": "1..3", "startColor": "#F00..#00F",
                 "startLifetime": {"mode": "Curve", "constantMax": 4, "curveMax": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}},
        "colorOverLifetime": {"enabled": true,
                              "color": {"mode": "Gradient", "gradientMax": {"alphaKeys": [[0, 1], [1, 0]]}}}})");
    // One second is halfway through the duration of 2, where the curve gives 0.5; times the
    // multiplier 4 that is a lifetime of 2.
    Step(30);
    system.Emit(200);
    // Half a second is a quarter of that lifetime, so alpha has faded from 1 to 0.75.
    Step(15);
    const auto [least, most] = std::ranges::minmax(system.Particles(), {}, &Particle::startSize);
    EXPECT_NEAR(least.startSize, 1.05f, 0.05f);
    EXPECT_NEAR(most.startSize, 2.95f, 0.05f);
    EXPECT_NEAR(most.lifetime, 2, 1e-3f);
    const Color color = system.CurrentColor(most);
    // Red and blue add up to 1 only if one random factor blends the whole color instead of one for
    // each channel.
    EXPECT_NEAR(color.r + color.b, 1, 1e-3f);
    EXPECT_NEAR(color.a, 0.75f, 1e-3f);
}

TEST_F(ParticlesTest, ASkinEmitsEvenlyFromItsPosedSurface) {
    // Two separate triangles, at heights 0 and 1, with areas 0.5 and 1.5. Emission that is even
    // over the surface puts three quarters of the particles on the upper one.
    MeshData data{.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 3}, {1, 1, 0}},
                  .indices = {0, 1, 2, 3, 4, 5},
                  .boneWeights = std::vector(6, BoneWeights{.weights = {1, 0, 0, 0}}),
                  .bindPoses = {Matrix4(1)}};
    auto& skin = SceneObject::Create().AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = Create<Mesh>(data);
    skin.bones = {SceneObject::Create().GetTransform()};
    // The bind pose is the identity, so moving the bone lifts the drawn surface by 10 and the
    // particles must appear at heights 10 and 11.
    skin.bones[0]->SetPosition({0, 10, 0});

    ParticleSystem& system = MakeSystem(R"({"shape": {"shapeType": "SkinnedMeshRenderer"}})");
    system.shape.skinnedMeshRenderer = skin;
    system.Emit(1000);
    std::map<int, int> byHeight;
    for (size_t i = 0; i < 1000; ++i) ++byHeight[RoundToInt(WorldPosition(system, i).y)];
    // The standard deviation is about 14, so a margin of 50 leaves room for chance yet excludes an
    // even split between the triangles.
    EXPECT_NEAR(byHeight[11], 750, 50);
    EXPECT_EQ(byHeight[10] + byHeight[11], 1000);
    EXPECT_THAT(system.Particles()[0].velocity, IsAt(kUp * 5.f));
}

/// Eight pixels a unit, with the origin in the middle.
class EffectPixelsTest : public test::PixelTest {
protected:
    // The orthographic size is half the height, so 8 units fill 64 pixels and the origin falls on
    // pixel 32. The camera looks along +z from -10, which makes a smaller z nearer.
    EffectPixelsTest() {
        auto& camera = SceneObject::Create().AddComponent<Camera>();
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.orthographic = true;
        camera.orthographicSize = 4;
        camera.clearMode = ClearMode::SolidColor;
        camera.backgroundColor = Color::black;
    }
};

TEST_F(EffectPixelsTest, NearerParticlesCoverFartherOnes) {
    ParticleSystem& system = MakeSystem(R"({"main": {"simulationSpace": "World", "startSpeed": 0},
        "emission": {"enabled": false}, "shape": {"enabled": false}})");
    // The near red particle is emitted first, so drawing in order of birth would let the blue one
    // cover it. World space keeps it in place when the system moves on.
    for (const auto& [z, size, color] : {std::tuple{0, 2, Color{1, 0, 0}}, {3, 4, Color{0, 0, 1}}}) {
        system.GetTransform().SetPosition({0, 0, z});
        system.main.startSize = size;
        system.main.startColor = color;
        system.Emit(1);
    }
    Step();
    EXPECT_THAT(CenterPixel(), IsColor(255, 0, 0));
    // Pixel 44 is 1.5 units from the middle, beyond the red half-width of 1 but within the blue
    // one of 2; pixel 52, at 2.5 units, is outside both.
    EXPECT_THAT(PixelAt(44, 32), IsColor(0, 0, 255));
    EXPECT_THAT(PixelAt(52, 32), IsColor(0, 0, 0));
}

TEST_F(EffectPixelsTest, AParticleDrawsItsTrailWithTheTrailMaterial) {
    ParticleSystem& system = MakeSystem(R"({"main": {"startSpeed": 3}, "emission": {"enabled": false},
        "shape": {"enabled": false}, "trails": {"enabled": true}})");
    // A copy is tinted, so the shared default material stays white for the particle itself.
    Material& green = Material::DefaultParticle().Copy();
    green.SetMainColor({0, 1, 0});
    system.GetRenderer().SetTrailMaterial(green);
    system.GetTransform().SetEulerAngles({0, 90, 0});
    system.Emit(1);
    Step(30);
    // At speed 3 the particle is at x = 3, or pixel 56, after one second. Pixel 42 lies on the
    // path behind it, and 58 still on the particle.
    EXPECT_THAT(PixelAt(42, 32), IsColor(0, 255, 0));
    EXPECT_THAT(PixelAt(58, 32), IsColor(255, 255, 255));
}

TEST_F(EffectPixelsTest, ATrailFollowsItsObjectAndExpires) {
    auto& trail = SceneObject::Create().AddComponent<TrailRenderer>();
    for (int frame = 0; frame < 10; ++frame) {
        // The object goes from -2 to 2.5 and crosses the middle of the picture on its fifth frame.
        trail.GetTransform().SetPosition({frame * 0.5f - 2, 0, 0});
        Step();
    }
    EXPECT_THAT(CenterPixel(), IsColor(255, 255, 255));
    EXPECT_THAT(PixelAt(32, 40), IsColor(0, 0, 0));
    // The object now stands still, so no new points replace those that expire.
    Step(31);
    EXPECT_THAT(CenterPixel(), IsColor(0, 0, 0));
}

}  // namespace
}  // namespace noxa
