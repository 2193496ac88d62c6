#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"
#include "engine/math/color.h"

namespace noxa {

class Graphic;
class Sprite;

enum class Transition { None, ColorTint, SpriteSwap };
void Describe(TypeBuilder<Transition>& type);

/// The tints of a control's states.
struct ColorBlock {
    static void Describe(TypeBuilder<ColorBlock>& type);

    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f};
    Color pressedColor{0.78f, 0.78f, 0.78f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
};

/// The sprites that override an image's own in a control's states.
struct SpriteState {
    static void Describe(TypeBuilder<SpriteState>& type);

    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> disabledSprite;
};

/// The base of the controls: it follows the pointer, and shows its state on a graphic. A class that overrides one of
/// the handlers calls the base's.
class Selectable : public UiComponent,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler {
public:
    static void Describe(TypeBuilder<Selectable>& type);

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    /// Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    /// By default the graphic of its own object.
    Graphic* TargetGraphic() const;
    Transition GetTransition() const { return m_Transition; }
    ColorBlock Colors() const { return m_Colors; }
    SpriteState GetSpriteState() const { return m_Sprites; }
    void SetTargetGraphic(Ref<Graphic> graphic);
    void SetTransition(Transition transition);
    void SetColors(ColorBlock colors);
    void SetSpriteState(SpriteState sprites);

    /// Makes its object the event system's selected one.
    void Select();

    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    /// Whether the event may operate the control: it is the left button's or a finger's, and the control is usable.
    bool Accepts(const PointerEventData& event) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override { ShowState(); }
    void OnParentChanged() override { ShowState(); }

private:
    void ShowState(bool atOnce = false);
    void ClearState();

    bool m_Interactable = true;
    Transition m_Transition = Transition::ColorTint;
    Ref<Graphic> m_TargetGraphic;
    ColorBlock m_Colors;
    SpriteState m_Sprites;
    bool m_Hovered = false;
    bool m_Pressed = false;
};

}  // namespace noxa
