/*
 * Checks the values that tweens write over time and the calls they make. Most tests animate the
 * fixture's `value` through Linear and read it with Samples every half second, so the expected
 * lists can be worked out from the end value and the duration. A tween advances only as frames are
 * stepped, and its callbacks run within those frames. Whether it can be used again after its end
 * depends on SetAutoKill.
 */
#include "engine/tween/tween.h"

#include "engine/tween/tween_system.h"
#include "support/engine_test.h"

namespace noxa::test {
namespace {

using namespace testing;

class TweenTest : public EngineTest {
protected:
    // Bound to `target`, whose destruction ends the tween. The start is not given here but read
    // through the getter when the tween begins to run.
    Tween Linear(float end, float seconds) {
        return Tween::To(
                   &target, [this] { return value; }, [this](float now) { value = now; }, end, seconds)
            .SetEase(Ease::Linear);
    }

    /// The value after each of the next half seconds.
    std::vector<float> Samples(int count) {
        std::vector<float> samples;
        for (; count > 0; --count) {
            // Two frames of a quarter second, a step that is exact in binary, so the times at
            // which loops and delays end are met without drift.
            Step(2, 0.25);
            samples.push_back(std::round(value * 1000) / 1000);
        }
        return samples;
    }

    SceneObject& target = SceneObject::Create();
    float value = 0;
    int calls = 0;
};

TEST(Easing, EveryNumberHasItsOwnCurve) {
    // At a quarter of the time, from the formulas worked by hand.
    const float expected[] = {0.4375f, 0.25f,   0.0761f,  0.3827f, 0.1464f,  0.0625f, 0.4375f, 0.125f,
                              0.0156f, 0.5781f, 0.0625f,  0.0039f, 0.6836f,  0.0313f, 0.001f,  0.7627f,
                              0.0156f, 0.0055f, 0.8232f,  0.0156f, 0.0318f,  0.6614f, 0.067f,  -0.0055f,
                              0.9116f, 0.012f,  -0.0641f, 0.8174f, -0.0997f, 0.0273f, 0.4727f, 0.1172f,
                              0.75f,   0.5625f, 0.9375f,  0.875f,  0.4375f};
    for (int number = 0; number < std::ssize(expected); ++number) {
        EXPECT_NEAR(EaseAt(Ease{number}, 0.25f), expected[number], 2e-4) << number;
        // Just short of the end, a curve must have come close to 1 by itself.
        EXPECT_NEAR(EaseAt(Ease{number}, 0.99999f), 1, 0.01) << number;
    }
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndCompletesOnce) {
    const Tween tween = Linear(20, 1).SetDelay(0.75f).OnComplete([this] { ++calls; });
    EXPECT_THAT(Samples(1), ElementsAre(0));
    value = 4;
    // The delay ends at 0.75 s, and the start is read as 4. At 1 s a quarter of the way to 20
    // gives 8, and at 1.5 s three quarters give 16.
    EXPECT_THAT(Samples(4), ElementsAre(8, 16, 20, 20));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween.IsActive());
    // The tween has ended and was not kept, so this does nothing.
    tween.Restart();
    EXPECT_THAT(Samples(1), ElementsAre(20));
}

TEST_F(TweenTest, LoopsRestartSwingOrAdd) {
    const std::pair<LoopType, std::vector<float>> cases[] = {
        {LoopType::Restart, {1, 0, 1, 2}}, {LoopType::Yoyo, {1, 2, 1, 0}}, {LoopType::Incremental, {1, 2, 3, 4}}};
    // At 1 s the second loop has already begun, which is why Restart shows 0 there; at 2 s nothing
    // follows, and it rests on its end value.
    for (const auto& [type, expected] : cases) {
        value = 0;
        Linear(2, 1).SetLoops(2, type);
        EXPECT_EQ(Samples(4), expected);
    }
}

TEST_F(TweenTest, PausesFollowsACurveAndCompletesOnKill) {
    // The curve's span of 0 to 4 is fitted to the tween's one second: halfway is curve time 2,
    // worth 0.75, hence 7.5. The curve ends at 0.5, so completing leaves 5 and not 10.
    const Tween tween =
        Linear(10, 1).SetEaseCurve(AnimationCurve::Linear(0, 1, 4, 0.5f)).OnComplete([this] { ++calls; }).Pause();
    EXPECT_THAT(Samples(1), ElementsAre(0));
    tween.Play();
    EXPECT_THAT(Samples(1), ElementsAre(7.5f));
    tween.Kill(true);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, AKeptSequenceRunsInOrderAndRestarts) {
    const Tween sequence = Tween::Sequence()
                               .Append(Linear(2, 1))
                               .AppendInterval(0.5f)
                               .AppendCallback([this] { ++calls; })
                               .Append(Linear(-2, 1))
                               .SetAutoKill(false);
    // The last part reads its start when its turn comes, so it runs from 2 to -2 and passes 0 at 2
    // s.
    EXPECT_THAT(Samples(6), ElementsAre(1, 2, 2, 0, -2, -2));
    sequence.Restart();
    EXPECT_EQ(value, 0);
    sequence.SetLoops(2, LoopType::Yoyo);
    EXPECT_THAT(Samples(10), ElementsAre(1, 2, 2, 0, -2, 0, 2, 2, 1, 0));
    // One call comes from the first run and one from the way out of the second; the way back makes
    // none.
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(sequence.AppendInterval(1), Error);
}

TEST_F(TweenTest, AnIncrementalSequenceGoesOnFromWhereEachLoopEnded) {
    float other = 10;
    const Tween sequence = Tween::Sequence()
                               .Append(Linear(2, 1))
                               .Append(Linear(4, 1))
                               .Join(Tween::To(
                                         &target, [&] { return other; }, [&](float now) { other = now; }, 9.f, 1)
                                         .SetEase(Ease::Linear))
                               .SetLoops(3, LoopType::Incremental)
                               .SetAutoKill(false);
    EXPECT_THAT(Samples(4), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(other, 9);
    // Every loop adds the gain of a whole one: `value` rises by 4 each time, to 12, while `other`
    // falls by 1 each time, from 10 to 7.
    EXPECT_THAT(Samples(8), ElementsAre(5, 6, 7, 8, 9, 10, 11, 12));
    EXPECT_EQ(other, 7);

    // Back to what it first read, and through every loop at once.
    sequence.Restart();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(other, 10);
    sequence.Complete();
    EXPECT_EQ(value, 12);
    EXPECT_EQ(other, 7);
}

TEST_F(TweenTest, EndsQuietlyWithItsTarget) {
    Linear(2, 1).OnComplete([this] { ++calls; });
    // The sequence is given no target of its own and has to end with that of its part.
    Tween::Sequence().Append(Linear(2, 1)).AppendCallback([this] { ++calls; });
    Step();
    target.DestroyImmediate();
    value = 7;
    EXPECT_THAT(Samples(3), Each(7));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, ACallbackMayRestartKillMakeOrThrow) {
    Tween first = Linear(2, 0.5f);
    const Tween victim = Linear(100, 9).SetDelay(0.6f);
    // At 0.5 s this kills the victim before its delay of 0.6 is over and restarts the tween, so
    // the first sample is 0. At 1 s it starts another tween from 2, which reaches 6 at 1.5 s and
    // throws there.
    first.OnComplete([&] {
        victim.Kill();
        if (++calls == 1) return first.Restart();
        Linear(6, 0.5f).OnComplete([] { throw Error("late"); });
    });
    EXPECT_THAT(Samples(4), ElementsAre(0, 2, 6, 6));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("late")));
    EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, APunchSwingsToBothSidesAndComesToRest) {
    Transform& transform = target.GetTransform();
    transform.SetLocalPosition({5, 0, 0});
    Tween::PunchPosition(transform, {2, 0, 0}, 1);
    float low = 5, high = 5;
    // Steps this small do not miss a peak by more than the tolerance.
    for (int frame = 0; frame < 220; ++frame) {
        Step(1, 1.0 / 220);
        low = std::min(low, transform.LocalPosition().x);
        high = std::max(high, transform.LocalPosition().x);
    }
    EXPECT_NEAR(high, 7, 0.01);
    EXPECT_NEAR(low, 3.2, 0.01);
    // Compared exactly, since a remainder would let the object creep with each punch.
    EXPECT_EQ(transform.LocalPosition().x, 5);
}

}  // namespace
}  // namespace noxa::test
