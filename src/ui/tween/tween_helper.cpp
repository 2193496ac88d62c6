/*
 * Builds the tweens that scripts run on transforms, layout, texts, images, sliders and agents, and
 * binds the calls that steer a running tween. Builders that take a start value write it to the
 * target before they create the tween, and the others begin at the value they find there. What
 * they return can be passed on to SetEase, SetDelay, OnComplete and the like, but DoPunchUp and
 * DoThrowUp return nothing. Describe is the entry point and also pulls in the control calls and
 * the shader tweens.
 */
#include "ui/tween/tween_helper.h"

#include "engine/anim/animator.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/layout/layout_element.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/tween/tween_system.h"

namespace noxa {

namespace {

// Writes the start first, so the target shows it at once and the getter finds it when the tween
// reads where to begin. Owner is separate from Target so that a getter and setter inherited from a
// base class fit too.
template <class Target, class Owner, class T>
Tween FromTo(Target& target, T (Owner::*get)() const, void (Owner::*set)(T), T start, T end, float seconds) {
    (target.*set)(start);
    return Tween::To(target, get, set, end, seconds);
}

// The getter returns the fixed start and not the present height, so a part of a sequence begins at
// a known height wherever the object is. The setter reads the position anew in each step, which
// lets something else move x and z meanwhile.
Tween MoveLocalY(Transform& transform, float from, float to, float seconds, Ease ease) {
    const auto setY = [&transform](float y) {
        const Vector3 position = transform.LocalPosition();
        transform.SetLocalPosition({position.x, y, position.z});
    };
    return Tween::To(
               &transform, [from] { return from; }, setY, to, seconds)
        .SetEase(ease);
}

}  // namespace

void TweenHelper::Describe(TypeBuilder<TweenHelper>& type) {
    DescribeControl(type);
    DescribeShaderTweens(type);
    // Defaults belongs to the entry just before it and fills its last parameter, so snapping is
    // false for DoValue if a script leaves it out. DoScale is bound twice, and the shorter form
    // passes an empty start to keep the present scale.
    type.Static("DoAnchorSize", &DoAnchorSize, Scripted)
        .Static("DoSizeDeltaMoveBy", &DoSizeDeltaMoveBy, Scripted)
        .Static("DoSetRectSizeDelta", &DoSetRectSizeDelta, Scripted)
        .Static("DoRectAnchoredPosition", &DoRectAnchoredPosition, Scripted)
        .Static("DoLocalPosition", &DoLocalPosition, Scripted)
        .Static("DoScale", &DoScale, Scripted)
        .Static(
            "DoScale",
            [](Transform& transform, float end, float seconds) { return DoScale(transform, {}, end, seconds); },
            Scripted)
        .Static("DoTextMeshFade", &DoTextMeshFade, Scripted)
        .Static("DoPreferredHeight", &DoPreferredHeight, Scripted)
        .Static("DoLayoutElementMinWidth", &DoLayoutElementMinWidth, Scripted)
        .Static("DoLayoutElementMinHeight", &DoLayoutElementMinHeight, Scripted)
        .Static("DoScrollRectVerticalNormalizedPosition", &DoScrollRectVerticalNormalizedPosition, Scripted)
        .Static("DoScrollRectHorizontalNormalizedPosition", &DoScrollRectHorizontalNormalizedPosition, Scripted)
        .Static("DoFillImage", &DoFillImage, Scripted)
        .Static("DoFillAmount", &DoFillAmount, Scripted)
        .Static("DoMoveLinear", &DoMoveLinear, Scripted)
        .Static("DoLocalPosMoveBy", &DoLocalPosMoveBy, Scripted)
        .Static("DoValue", &DoValue, Scripted)
        .Defaults(false)
        .Static("DoNavSpeed", &DoNavSpeed, Scripted)
        .Static("DoPunchScale", &DoPunchScale, Scripted)
        .Static("DoPunchUp", &DoPunchUp, Scripted)
        .Static("DoThrowUp", &DoThrowUp, Scripted);
}

void TweenHelper::DescribeControl(TypeBuilder<TweenHelper>& type) {
    // SetEase has two entries, one for a named ease and one for a curve. A script that omits the
    // last argument gives OnComplete an empty value and StopTween false.
    type.Static("Init", &Init, Scripted)
        .Static("OnComplete", &OnComplete, Scripted)
        .Defaults(Value())
        .Static(
            "SetLoops", [](const Tween& tween, int loops) { tween.SetLoops(loops); }, Scripted)
        .Static(
            "Play", [](const Tween& tween) { return tween.Play(); }, Scripted)
        .Static(
            "Pause", [](const Tween& tween) { return tween.Pause(); }, Scripted)
        .Static(
            "StopTween", [](const Tween& tween, bool complete) { tween.Kill(complete); }, Scripted)
        .Defaults(false)
        .Static(
            "SetAutoKill", [](const Tween& tween, bool autoKill) { tween.SetAutoKill(autoKill); }, Scripted)
        .Static(
            "ReplayTween", [](const Tween& tween) { tween.Restart(); }, Scripted)
        .Static(
            "SetDelay", [](const Tween& tween, float seconds) { return tween.SetDelay(seconds); }, Scripted)
        .Static(
            "SetEase", [](const Tween& tween, Ease ease) { return tween.SetEase(ease); }, Scripted)
        .Static(
            "SetEase", [](const Tween& tween, const AnimationCurve& curve) { return tween.SetEaseCurve(curve); },
            Scripted);
}

// An option that is not given keeps its present value, because the changes are made on a copy of
// the current options. The two capacities are passed on in every call.
void TweenHelper::Init(std::optional<bool> recycleAll, std::optional<bool> safeMode, std::optional<int> logLevel,
                       int tweenerCapacity, int sequenceCapacity) {
    TweenSystem& tweens = TweenSystem::Get();
    TweenOptions options = tweens.Options();
    if (recycleAll) options.recycle = *recycleAll;
    if (safeMode) options.safeMode = *safeMode;
    if (logLevel) {
        // Accepts 0 up to the number of ErrorsOnly. A level of -1 throws here, before SetOptions,
        // so the other options of the same call are not applied either.
        if (*logLevel < 0 || *logLevel > static_cast<int>(TweenLogLevel::ErrorsOnly)) {
            throw Error(Format("{0} is not a log level of the tweens", *logLevel));
        }
        options.logLevel = static_cast<TweenLogLevel>(*logLevel);
    }
    tweens.SetOptions(options);
    tweens.SetCapacity(tweenerCapacity, sequenceCapacity);
}

void TweenHelper::OnComplete(const Tween& tween, Function func, Value obj) {
    // Holds copies of the function and its argument, since the tween completes after this call has
    // returned.
    tween.OnComplete([func, obj] { func(obj); });
}

Tween TweenHelper::DoAnchorSize(RectTransform& rect, Vector2 end, float seconds) {
    // Clearing the size delta in each step leaves the size of the rect to its anchors alone, and a
    // size delta it had before is lost. The minimum anchor stays where it is.
    const auto set = [&rect](Vector2 anchor) {
        rect.SetAnchorMax(anchor);
        rect.SetSizeDelta({});
    };
    return Tween::To(
        &rect, [&rect] { return rect.AnchorMax(); }, set, end, seconds);
}

Tween TweenHelper::DoSizeDeltaMoveBy(RectTransform& rect, Vector2 moveBy, float seconds) {
    // The goal is fixed at the call: a size of (100, 40) moved by (20, -10) ends at (120, 30). A
    // second call midway adds to the size reached by then, not to the first goal.
    return DoSetRectSizeDelta(rect, rect.SizeDelta(), rect.SizeDelta() + moveBy, seconds);
}

Tween TweenHelper::DoSetRectSizeDelta(RectTransform& rect, Vector2 start, Vector2 end, float seconds) {
    return FromTo(rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, start, end, seconds);
}

Tween TweenHelper::DoRectAnchoredPosition(RectTransform& rect, Vector2 end, float seconds) {
    return Tween::To(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, end, seconds);
}

Tween TweenHelper::DoLocalPosition(Transform& transform, Vector3 end, float seconds) {
    return Tween::To(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, end, seconds);
}

Tween TweenHelper::DoScale(Transform& transform, std::optional<float> start, float end, float seconds) {
    // A start of 0 counts as given, since the optional tells it from none. Start and end each
    // apply to all three axes.
    if (start) transform.SetLocalScale(Vector3(*start));
    return Tween::To(transform, &Transform::LocalScale, &Transform::SetLocalScale, Vector3(end), seconds);
}

Tween TweenHelper::DoTextMeshFade(SdfText& text, float end, float seconds) {
    // Reads the colour again in each step and replaces its alpha, so a new red, green or blue set
    // during the fade is kept.
    return Tween::To(
        &text, [&text] { return text.GetColor().a; },
        [&text](float alpha) { text.SetColor(text.GetColor().WithAlpha(alpha)); }, end, seconds);
}

Tween TweenHelper::DoPreferredHeight(LayoutElement& element, float start, float end, float seconds) {
    return FromTo(element, &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight, start, end, seconds);
}

Tween TweenHelper::DoLayoutElementMinWidth(LayoutElement& element, float start, float end, float seconds) {
    return FromTo(element, &LayoutElement::MinWidth, &LayoutElement::SetMinWidth, start, end, seconds);
}

Tween TweenHelper::DoLayoutElementMinHeight(LayoutElement& element, float start, float end, float seconds) {
    return FromTo(element, &LayoutElement::MinHeight, &LayoutElement::SetMinHeight, start, end, seconds);
}

Tween TweenHelper::DoScrollRectVerticalNormalizedPosition(ScrollView& view, float start, float end, float seconds) {
    return FromTo(view, &ScrollView::VerticalNormalizedPosition, &ScrollView::SetVerticalNormalizedPosition, start, end,
                  seconds);
}

Tween TweenHelper::DoScrollRectHorizontalNormalizedPosition(ScrollView& view, float start, float end, float seconds) {
    return FromTo(view, &ScrollView::HorizontalNormalizedPosition, &ScrollView::SetHorizontalNormalizedPosition, start,
                  end, seconds);
}

Tween TweenHelper::DoFillImage(Image& image, float start, float end, float seconds) {
    // Must come before DoFillAmount, which starts from the fill it finds. The linear ease comes
    // from there as well.
    image.SetFillAmount(start);
    return DoFillAmount(image, end, seconds);
}

Tween TweenHelper::DoFillAmount(Image& image, float end, float seconds) {
    return Tween::To(image, &Image::FillAmount, &Image::SetFillAmount, end, seconds).SetEase(Ease::Linear);
}

Tween TweenHelper::DoMoveLinear(Transform& transform, Vector3 end, float seconds) {
    // Moves in world space, while DoLocalPosMoveBy below works on the local position.
    return Tween::To(transform, &Transform::Position, &Transform::SetPosition, end, seconds).SetEase(Ease::Linear);
}

Tween TweenHelper::DoLocalPosMoveBy(RectTransform& rect, Vector3 diff, float seconds) {
    // Fixes its goal at the call: from (10, 0, 0) a diff of (0, 5, 0) leads to (10, 5, 0). The
    // linear ease is set on the tween that DoLocalPosition returns.
    return DoLocalPosition(rect, rect.LocalPosition() + diff, seconds).SetEase(Ease::Linear);
}

Tween TweenHelper::DoValue(Slider& slider, float end, float seconds, bool snapping) {
    // Snapping rounds what is written to the slider, not the tween's own progress. In the default
    // rounding mode halves go to the even number, so 2.5 gives 2 and 3.5 gives 4.
    const auto set = [&slider, snapping](float value) { slider.SetValue(snapping ? std::nearbyint(value) : value); };
    return Tween::To(
               &slider, [&slider] { return slider.GetValue(); }, set, end, seconds)
        .SetEase(Ease::Linear);
}

Tween TweenHelper::DoNavSpeed(NavMeshAgent& agent, float startSpeed, float endSpeed, float seconds,
                              Ref<Animator> animator, float normalRunSpeed) {
    // Sets the agent alone. The animator's parameter follows with the first step of the tween.
    agent.speed = startSpeed;
    // The animator is optional and can go away before the agent does, so it is held as a Ref and
    // tested in each step.
    const auto set = [&agent, animator, normalRunSpeed](float speed) {
        agent.speed = speed;
        // With a normal speed of 4, a speed of 2 gives 0.5, while 8 gives 2 and is held at 1.5,
        // and 0 is raised to 0.1. A normal speed of 0 or less skips this and so avoids the
        // division.
        if (animator && normalRunSpeed > 0)
            animator->SetFloat("runactionspeed", Clamp(speed / normalRunSpeed, 0.1f, 1.5f));
    };
    return Tween::To(
               &agent, [&agent] { return agent.speed; }, set, endSpeed, seconds)
        .SetEase(Ease::Linear);
}

Tween TweenHelper::DoPunchScale(Transform& transform, float rawScale, float time, float strength) {
    // Resets the scale first, so a punch that interrupts another does not build on a scale caught
    // midway.
    transform.SetLocalScale(Vector3(rawScale));
    return Tween::PunchScale(transform, Vector3(strength), time, 1, 1);
}

void TweenHelper::DoPunchUp(Transform& transform, float height, float time) {
    Tween::Sequence()
        .Append(MoveLocalY(transform, 0, height, time * 0.25f, Ease::OutCubic))
        .Append(MoveLocalY(transform, height, 0, time * 0.75f, Ease::OutBounce));
}

// Also goes from local height 0 and back, but with the same time for both ways. Easing out on the
// way up and in on the way down makes it slowest at the top, like a thrown object.
void TweenHelper::DoThrowUp(Transform& transform, float height, float time, float pauseTime) {
    const float oneWay = (time - pauseTime) / 2;
    Tween::Sequence()
        .Append(MoveLocalY(transform, 0, height, oneWay, Ease::OutCubic))
        .AppendInterval(pauseTime > 0.01f ? pauseTime / 2 : 0)
        .Append(MoveLocalY(transform, height, 0, oneWay, Ease::InCubic));
}

}  // namespace noxa
