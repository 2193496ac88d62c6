#pragma once

namespace noxa {

template <class T>
class TypeBuilder;

/// How a tween's progress follows time. Scripts and content use the numbers.
// clang-format off
enum class Ease {
    Unset, Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,  ///< There, back and there again, each leg linear or quadratic.
};
// clang-format on
void Describe(TypeBuilder<Ease>& type);

/// What `Unset`, and any number that names no easing, stands for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The progress at a time from 0 to 1: exactly 0 at the start and 1 at the end, and beyond them where it overshoots.
float EaseAt(Ease ease, float time);

}  // namespace noxa
