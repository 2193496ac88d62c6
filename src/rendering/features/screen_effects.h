#pragma once

#include "engine/gfx/post/volume_component.h"

namespace noxa {

/// A ring of waves that spreads from the middle of the screen as `offset` falls.
class Ripple final : public VolumeComponent {
public:
    static void Describe(TypeBuilder<Ripple>& type);

    bool IsActive() const override { return active && Factor.Get() > 0 && offset.Get() > -1; }

    FloatParameter offset{-1, -1, 1};
    FloatParameter range{3, 1, 10};
    FloatParameter cycle{80, 1, 100};
    FloatParameter Factor{0.1f, 0, 1};
};

/// Covers the picture with a colour.
class ColorMask final : public VolumeComponent {
public:
    static void Describe(TypeBuilder<ColorMask>& type);

    bool IsActive() const override { return active && intensity.Get() > 0; }

    ColorParameter tint{Color::black};
    FloatParameter intensity{0, 0, 1};
};

/// Streaks the picture outwards from a point.
class RadialBlur final : public VolumeComponent {
public:
    static void Describe(TypeBuilder<RadialBlur>& type);

    bool IsActive() const override { return active && factor.Get() > 0; }

    Vector2Parameter center{Vector2(0.5f)};
    FloatParameter start{0, 0, 0.5f};
    IntParameter layers{1, 1, 10};
    FloatParameter factor{0, 0, 0.1f};
};

/// How much of the bloom the plain scene gets; what draws into the bloom-factor buffer gets more.
class SceneBloom final : public VolumeComponent {
public:
    static void Describe(TypeBuilder<SceneBloom>& type);

    FloatParameter factor{0.1f, 0, 1};
};

}  // namespace noxa
