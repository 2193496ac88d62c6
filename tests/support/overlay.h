#pragma once

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/controls/plain_controls.h"
#include "engine/gui/graphics/image.h"

namespace noxa::test {

/// A canvas that pointers can hit, and short ways to put things on it. Mix it in after the engine's fixture.
class Overlay {
public:
    /// `area` counts from the parent's bottom left.
    RectTransform& Box(Rect area, Transform* parent = nullptr, std::string name = "Box") {
        RectTransform& box = RectTransform::Create(std::move(name), parent ? parent : &canvas.GetTransform());
        box.SetAnchors({0, 0}, {0, 0});
        box.SetOffsets(area.Min(), area.Max());
        return box;
    }

    /// A component on a new object that pointers can hit.
    template <class T>
    T& Touchable(Rect area, Transform* parent = nullptr, std::string name = "Box") {
        SceneObject& object = Box(area, parent, std::move(name)).Owner();
        object.AddComponent<Image>();
        return object.GetOrAddComponent<T>();
    }

    Canvas& canvas = PlainControls::MakeOverlay("Canvas", 0);
};

}  // namespace noxa::test
