#pragma once

#include <optional>

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace noxa {

class Animator;
class Image;
class LayoutElement;
class NavMeshAgent;
class RectTransform;
class ScrollView;
class SdfText;
class Slider;

/// One call for each animation that scripts need. A start value is written inside the call; otherwise the tween starts
/// from what it finds after its delay. The easing is the engine's default unless it says linear.
///
/// Scripts also get the calls that control a tween, and "DoSetShaderProperty_..." for a material or for a renderer's
/// property block.
class TweenHelper {
public:
    static void Describe(TypeBuilder<TweenHelper>& type);

    /// Sets the options of the tweens that are given (see `TweenOptions`; the log level is 0 for warnings, 1 for
    /// everything and 2 for errors only), and their capacities. A bad log level is an error and changes nothing.
    static void Init(std::optional<bool> recycleAll, std::optional<bool> safeMode, std::optional<int> logLevel,
                     int tweenerCapacity, int sequenceCapacity);
    /// On completion it calls `func(obj)`.
    static void OnComplete(const Tween& tween, Function func, Value obj);

    /// Of the upper anchor; the size offset stays zero.
    static Tween DoAnchorSize(RectTransform& rect, Vector2 end, float seconds);
    static Tween DoSizeDeltaMoveBy(RectTransform& rect, Vector2 moveBy, float seconds);
    static Tween DoSetRectSizeDelta(RectTransform& rect, Vector2 start, Vector2 end, float seconds);
    static Tween DoRectAnchoredPosition(RectTransform& rect, Vector2 end, float seconds);
    static Tween DoLocalPosition(Transform& transform, Vector3 end, float seconds);
    static Tween DoScale(Transform& transform, std::optional<float> start, float end, float seconds);
    static Tween DoTextMeshFade(SdfText& text, float end, float seconds);
    static Tween DoPreferredHeight(LayoutElement& element, float start, float end, float seconds);
    static Tween DoLayoutElementMinWidth(LayoutElement& element, float start, float end, float seconds);
    static Tween DoLayoutElementMinHeight(LayoutElement& element, float start, float end, float seconds);
    static Tween DoScrollRectVerticalNormalizedPosition(ScrollView& view, float start, float end, float seconds);
    static Tween DoScrollRectHorizontalNormalizedPosition(ScrollView& view, float start, float end, float seconds);

    // These are linear.
    static Tween DoFillImage(Image& image, float start, float end, float seconds);
    static Tween DoFillAmount(Image& image, float end, float seconds);
    static Tween DoMoveLinear(Transform& transform, Vector3 end, float seconds);
    static Tween DoLocalPosMoveBy(RectTransform& rect, Vector3 diff, float seconds);
    static Tween DoValue(Slider& slider, float end, float seconds, bool snapping);
    /// The animator's "runactionspeed" follows, as a share of `normalRunSpeed`.
    static Tween DoNavSpeed(NavMeshAgent& agent, float startSpeed, float endSpeed, float seconds,
                            Ref<Animator> animator, float normalRunSpeed);

    static Tween DoPunchScale(Transform& transform, float rawScale, float time, float strength);
    /// Both go from local y 0 up to `height` and back. The first bounces; the second rests for half of `pauseTime`.
    static void DoPunchUp(Transform& transform, float height, float time);
    static void DoThrowUp(Transform& transform, float height, float time, float pauseTime);

    // Of the scene's lighting.
    static void DoChangeFogColor(Color end, float seconds);
    static void DoChangeRenderSettingAmbientColor(Color end, float seconds);

    // The rest work on the `ShaderVariableManager`, and do nothing without one.
    /// These two show when the manager next sends its values.
    static void DoChangeSkyBoxFogInfo(Vector4 end, float seconds);
    static void DoChangeSkyBoxFogColor(Color end, float seconds);
    /// These also send the plain field to the shaders at each step.
    static void DoChangeSVMFogColor1(Color end, float seconds);
    static void DoChangeSVMFogColor2(Color end, float seconds);
    static void DoChangeSVMFogColor3(Color end, float seconds);
    static void DoChangeSVMSkyBoxFogColor(Color end, float seconds);
    static void DoChangeSVMFogCoef(float end, float seconds);
    static void DoChangeSVMFogInfo(Vector4 end, float seconds);
    static void DoChangeSVMFogDir(Vector4 end, float seconds);
    static void DoChangeSVMActorAmbient(Color end, float seconds);
    /// Of its directional light, if it has one.
    static void DoChangeLightIntensity(float end, float seconds);
    static void DoChangeLightColor(Color end, float seconds);
    /// Back to the three fog colours, the fog's ranges and direction, the light and the ambient colour that it backed
    /// up.
    static void DoRevertEnvInfo(float seconds);

private:
    static void DescribeControl(TypeBuilder<TweenHelper>& type);
    static void DescribeShaderTweens(TypeBuilder<TweenHelper>& type);
};

}  // namespace noxa
