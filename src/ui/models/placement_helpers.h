#pragma once

#include <string>

#include "engine/gui/graphics/rect_mask.h"
#include "ui/panels/canvas_order_modifier.h"

// Small components that keep models and effects in their place within a panel.
namespace noxa {

/// Gives a part of a panel a canvas of its own, sorted a fixed distance above the outermost one.
class UIRelativeDepth final : public UiComponent, public ICanvasOrderModifier {
public:
    static void Describe(TypeBuilder<UIRelativeDepth>& type);

    void OnCanvasOrderChanged(bool rebind) override;

    int RelativeDepth = 1;
    bool RaycastTarget = true;

private:
    void Start() override { OnCanvasOrderChanged(false); }
};

/// A mask that also hands its rectangle, once, to the shared materials of the particle systems below it.
class UIMaskWithEffect final : public RectMask {
    void Start() override;
};

/// Gives its object a copy of a template as a child, unless it has a child of that name.
class UIPrefabEmbeder final : public Component {
public:
    static void Describe(TypeBuilder<UIPrefabEmbeder>& type);

    Ref<SceneObject> _prefab;
    std::string _name;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<SceneObject> m_Instance;
};

/// Moves the camera below it back until the object's rectangle fills the height of its view.
class UI3DCameraAdjust final : public UiComponent {
    void Start() override;
};

/// Keeps its object facing the way that the interface's camera does.
class UIAlwaysLookAt final : public Component {
    void Start() override;
    void LateUpdate() override;

    Ref<SceneObject> m_Camera;
};

}  // namespace noxa
