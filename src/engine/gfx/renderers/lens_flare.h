#pragma once

#include "engine/gfx/resources/texture.h"
#include "engine/scene/component.h"

namespace noxa {

class Camera;
class CommandBuffer;

/// Pictures that lie along the line from a light through the middle of the view.
class Flare final : public Asset {
public:
    struct Element {
        static void Describe(TypeBuilder<Element>& type);

        Rect area{0, 0, 1, 1};  ///< In texture coordinates.
        float position = 0;     ///< 0 at the light, 1 in the middle of the view.
        float size = 0.2f;      ///< As a share of the view's height.
        Color color = Color::white;
    };

    static void Describe(TypeBuilder<Flare>& type);

    Ref<Texture> texture;
    std::vector<Element> elements;
};

/// Shows a flare while its object is in view and nothing opaque hides it.
class LensFlare final : public Component {
public:
    static void Describe(TypeBuilder<LensFlare>& type);

    /// Whether the camera has one to draw, for which it needs its depth texture.
    static bool AnyInView(const Camera& camera);
    static void RecordAll(const Camera& camera, CommandBuffer& commands);

    Ref<Flare> flare;
    float brightness = 1;  ///< Scales the pictures.
    Color color = Color::white;
    bool directional = false;  ///< It shines along its object's z axis from beyond everything.

private:
    void OnEnable() override;
    void OnDisable() override;
    /// Where it is in clip space, if the camera sees that.
    std::optional<Vector3> PlaceInView(const Camera& camera) const;
};

}  // namespace noxa
