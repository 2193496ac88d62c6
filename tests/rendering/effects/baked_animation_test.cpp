/*
 * Plays FastAnimation in two ways, as part of the loaded Nova skill and from bindings put together
 * by hand, and compares the animated properties after a set number of frames. The hand-made
 * bindings draw on one curve whose value equals its time, so a property can be read as seconds
 * played. They are added while the root is inactive; activating it starts the clock.
 */
#include "effect_test.h"
#include "engine/gui/rect_transform.h"
#include "engine/particles/particle_system.h"
#include "rendering/effects/fast_animation.h"

namespace noxa::test {
namespace {

using Setter = PropertySetterType;
using Kind = SerializedPropertyType;

struct BakedAnimation : EffectTest {
    BakedAnimation() {
        // With value equal to time and frames of 1/30 second, six steps read 0.2 and nine read
        // 0.3.
        animation.curvePool = {AnimationCurve::Linear(0, 0, 10, 10)};
    }

    /// Binds the first component of a property to the clock, to play once for a second.
    FastAnimationBinding& Bind(Object& target, Setter setter, std::vector<std::string> path, Kind kind) {
        // Index 0 picks the pool's one curve for the first component; -1 marks a component without
        // a curve, which keeps its value. The cycleOffset of -1 stands for no looping, and
        // validLength ends the play after one second.
        FastAnimationBinding binding{.bindingKey = "key", .propertyPaths = std::move(path), .curveIndexes = {0, -1, -1, -1},
                                     .cycleOffset = -1, .validLength = 1, .curvesMask = 1, .propertyType = kind};
        // Each call appends a group of its own. Change the returned binding before calling Bind
        // again, as a later push_back may move the groups.
        animation.transformGroups.push_back({false, root.GetTransform(), {{target, {{setter, {binding}}}}}});
        return animation.transformGroups.back().targetGroups[0].bindingGroups[0].bindings[0];
    }

    SceneObject& root = SceneObject::Create("Root");
    // The comma expression switches the root off before the component is added, so nothing plays
    // until a test has made its bindings. Members are initialised in declaration order, so root
    // must stay above animation and child.
    FastAnimation& animation = (root.SetActive(false), root.AddComponent<FastAnimation>());
    SceneObject& child = SceneObject::Create("Child", &root.GetTransform());
};

TEST_F(BakedAnimation, TwoCopiesOfASkillPlayApartAndRestartWhenEnabled) {
    OpenScreen(64, 64);
    camera->GetTransform().SetPosition({0, 5, 0});
    camera->GetTransform().SetEulerAngles({90, 0, 0});
    SceneObject& first = LoadSkill("first", "Nova");
    SceneObject& second = LoadSkill("second", "Nova");
    const auto ringSize = [&](const std::string& which) { return Eval<float>(which + ".transform:Find('Ring').localScale.x"); };
    const auto ringAlpha = [](SceneObject& effect) {
        return effect.GetComponent<FastAnimation>()->GetMaterialPropertyBlock(effect.GetTransform().Find("Ring"), nullptr)->GetColor("_TintColor").a;
    };

    RunLua("first:SetActive(true)");
    EXPECT_FLOAT_EQ(ringSize("first"), 0.5f);
    Step(6);
    KeepScreenshot("nova");
    // Half the ring's scale is its radius. The sample sits at 0.8 of that, at 16 pixels per unit
    // since the camera shows 4 units on 64 pixels: a scale of 3 would give 19.2, rounded to 19.
    const int radius = RoundToInt(ringSize("first") / 2 * 0.8f * 16);
    EXPECT_GT(PixelAt(32 + radius, 32).b, 100);
    EXPECT_GT(first.GetComponentInChildren<MeshRenderer>()->SharedMaterial()->MainTextureOffset().x, 0.3f);
    EXPECT_EQ(first.GetComponentInChildren<ParticleSystem>()->Particles().size(), 18u);

    RunLua("second:SetActive(true)");
    Step(12);
    // The first copy is now 18 frames in and the second 12. Their alphas come from each copy's own
    // property block, so they can differ.
    EXPECT_LT(ringAlpha(first), ringAlpha(second) - 0.2f);
    Step(60);
    EXPECT_FLOAT_EQ(ringSize("first"), 7);
    EXPECT_THAT(PixelAt(32 + radius, 32), IsColor(0, 0, 0));
    // There is no frame between off and on: enabling alone must put the animation back to its
    // start.
    RunLua("first:SetActive(false) first:SetActive(true)");
    EXPECT_EQ(ringAlpha(first), 1);
}

TEST_F(BakedAnimation, EachSetterWritesItsCurveAndKeepsTheOtherComponents) {
    auto& rect = child.AddComponent<RectTransform>();
    auto& particles = child.AddComponent<ParticleSystem>();
    rect.SetLocalScale({9, 2, 3});
    Bind(rect, Setter::Transform, {"m_LocalScale"}, Kind::Vector3);
    Bind(rect, Setter::RectTransform, {"m_AnchorMax"}, Kind::Vector2);
    Bind(particles, Setter::ParticleSystem, {"EmissionModule", "rateOverTime", "scalar"}, Kind::Float);
    Bind(particles, Setter::Default, {"main", "startColor", "colorMax"}, Kind::Color);
    Bind(particles, Setter::Default, {"shape", "meshRenderer", "sortingOrder"}, Kind::Float);
    // A path that names no property must not stop the bindings added after it.
    Bind(particles, Setter::Default, {"nothing"}, Kind::Float);
    Bind(particles, Setter::Component, {"m_Enabled"}, Kind::Boolean);
    Bind(child, Setter::SceneObject, {"m_IsActive"}, Kind::Boolean);
    root.SetActive(true);
    Step(9);

    // Nine frames make 0.3. That same 0.3 counts as true for the child's m_IsActive but as false
    // for the component's m_Enabled.
    const float last = 9 * kFrameSeconds;
    EXPECT_THAT(rect.LocalScale(), IsAt({last, 2, 3}));
    EXPECT_NEAR(rect.AnchorMax().x, last, 1e-4);
    EXPECT_NEAR(particles.emission.rateOverTime.constantMax, last, 1e-4);
    EXPECT_THAT(Vector3(particles.main.startColor.colorMax.ToVector()), IsAt({last, 1, 1}));
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(particles.Enabled());

    // 49 frames are about 1.63 seconds, past validLength. The tolerance of 0.04 allows the last
    // write to fall one frame (0.033) short of 1. The zero scale set next must stay, as a finished
    // binding writes no more.
    Step(40);
    EXPECT_NEAR(rect.LocalScale().x, 1, 0.04);
    rect.SetLocalScale({});
    Step();
    EXPECT_EQ(rect.LocalScale().x, 0);
}

TEST_F(BakedAnimation, ALoopsWrappedTimeHoldsForLaterBindings) {
    FastAnimationBinding& loop = Bind(child.GetTransform(), Setter::Transform, {"m_LocalScale"}, Kind::Vector3);
    loop.cycleOffset = 0.5f;
    loop.animLength = loop.validLength = 2;
    Bind(child.GetTransform(), Setter::Transform, {"m_LocalPosition"}, Kind::Vector3).validLength = 9;
    root.SetActive(true);
    // Set after activation, which starts the clock anew. The loop samples at 2.3 + 0.5 = 2.8,
    // wrapped by its length of 2 to 0.8. The second binding does not loop, yet it reads 0.8 too
    // and not 2.3.
    animation.animTime = 2.3f;
    Step();
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 0.8f, 1e-4);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 0.8f, 1e-4);
}

TEST_F(BakedAnimation, BadBindingsAndVanishingTargetsLeaveTheRestPlaying) {
    SceneObject& nested = LoadSkill("nested", "Nova");
    SceneObject& doomed = SceneObject::Create();
    // The pool holds a single curve, so index 7 is out of range and is logged instead of played.
    Bind(child.GetTransform(), Setter::Transform, {"m_LocalScale"}, Kind::Vector3).curveIndexes = {7, -1, -1};
    Bind(child.GetTransform(), Setter::Transform, {"m_Nothing"}, Kind::Vector3);
    Bind(doomed.GetTransform(), Setter::Transform, {"m_LocalScale"}, Kind::Vector3);
    // The curve is 0 at the start and above 0 a frame later, so this switches nested on and its
    // own animation starts while the root's is running.
    Bind(nested, Setter::SceneObject, {"m_IsActive"}, Kind::Boolean);
    Bind(child.GetTransform(), Setter::Transform, {"m_LocalPosition"}, Kind::Vector3);
    animation.transformGroups.emplace_back();
    root.SetActive(true);
    // Destroyed after activation, so a binding loses its target in mid-play.
    doomed.Destroy();
    Step(6);

    EXPECT_TRUE(log.TakeError("\"key\" of Root lacks a curve"));
    EXPECT_TRUE(log.TakeError("Name = Root BindingKey = key propertyPath0 = m_Nothing"));
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 0.2f, 1e-4);
    EXPECT_GT(nested.GetTransform().Find("Ring")->LocalScale().x, 2);
}

}  // namespace
}  // namespace noxa::test
