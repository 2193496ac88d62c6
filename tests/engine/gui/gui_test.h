/*
 * Gives the interface tests a canvas, helpers that place graphics by plain rectangles, and
 * matchers for comparing the results. The helpers build on each other: Block colours what Add
 * attaches to a Box, and without a parent they all land on the canvas.
 */
#pragma once

#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_system.h"
#include "engine/gui/graphics/image.h"
#include "support/engine_test.h"

namespace noxa::test {

inline constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// The tolerance of 0.02 applies to all four differences taken together.
MATCHER_P4(IsRect, x, y, width, height, "") {
    *result_listener << Format("which is ({0}, {1}, {2}, {3})", arg.x, arg.y, arg.width, arg.height);
    return glm::length(Vector4(arg.x, arg.y, arg.width, arg.height) - Vector4(x, y, width, height)) < 0.02f;
}

// The conversion drops any third coordinate, so world corners can be passed directly.
MATCHER_P2(IsAt, x, y, "") {
    *result_listener << Format("which is ({0}, {1})", arg.x, arg.y);
    return glm::length(Vector2(arg) - Vector2(x, y)) < 0.02f;
}

/// An overlay canvas, and short ways to put things on it.
class GuiTest : public EngineTest {
protected:
    /// `area` counts from the parent's bottom left.
    RectTransform& Box(Rect area, Transform* parent = nullptr) {
        RectTransform& box = RectTransform::Create("Box", parent ? parent : &canvas.GetTransform());
        // Both anchors sit in the parent's corner before the offsets are set, so {10, 20, 30, 40}
        // spans (10, 20) to (40, 60).
        box.SetAnchors({0, 0}, {0, 0});
        box.SetOffsets(area.Min(), area.Max());
        return box;
    }

    template <class T>
    T& Add(Rect area, Transform* parent = nullptr) {
        return Box(area, parent).Owner().AddComponent<T>();
    }

    Image& Block(Rect area, Color color, Transform* parent = nullptr) {
        auto& image = Add<Image>(area, parent);
        image.SetColor(color);
        return image;
    }

    // Two opposite corners describe the rectangle only while it is not rotated.
    static Rect OnScreen(const RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        return Rect::MinMax(Vector2(corners[0]), Vector2(corners[2]));
    }

    static Sprite& SpriteOf(const Picture& picture) {
        return Sprite::Of(Create<Texture2D>(picture), {0, 0, float(picture.width), float(picture.height)});
    }

    Canvas& canvas = RectTransform::Create("Canvas").Owner().AddComponent<Canvas>();
    // A reference, so tests read the current counts.
    CanvasSystem::Counters& counters = CanvasSystem::Get().counters;
};

}  // namespace noxa::test
