/*
 * Keeps a control's look in step with its hover, press and interactable state. The pointer
 * handlers and setters change a field and call ShowState, which picks one of four looks and puts
 * it on the target graphic as a faded tint or an override sprite. ClearState takes that look off
 * again by the transition and graphic then in force, so it runs before either is replaced and when
 * the control is disabled.
 */
#include "engine/gui/controls/selectable.h"

#include "engine/gfx/resources/sprite.h"
#include "engine/gui/canvas/canvas_group.h"
#include "engine/gui/events/event_system.h"
#include "engine/gui/graphics/image.h"

namespace noxa {

void Describe(TypeBuilder<Transition>& type) {
    using enum Transition;
    type.Constant("None", None).Constant("ColorTint", ColorTint).Constant("SpriteSwap", SpriteSwap);
}

void ColorBlock::Describe(TypeBuilder<ColorBlock>& type) {
    type.Field("normalColor", &ColorBlock::normalColor, Stored | Scripted)
        .Field("highlightedColor", &ColorBlock::highlightedColor, Stored | Scripted)
        .Field("pressedColor", &ColorBlock::pressedColor, Stored | Scripted)
        .Field("disabledColor", &ColorBlock::disabledColor, Stored | Scripted)
        .Field("fadeDuration", &ColorBlock::fadeDuration, Stored | Scripted);
}

void SpriteState::Describe(TypeBuilder<SpriteState>& type) {
    type.Field("highlightedSprite", &SpriteState::highlightedSprite, Stored | Scripted)
        .Field("pressedSprite", &SpriteState::pressedSprite, Stored | Scripted)
        .Field("disabledSprite", &SpriteState::disabledSprite, Stored | Scripted);
}

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    using Self = Selectable;
    type.Property("interactable", &Self::Interactable, &Self::SetInteractable, Stored | Scripted)
        .Property("transition", &Self::GetTransition, &Self::SetTransition, Stored | Scripted)
        .Property("targetGraphic", &Self::TargetGraphic, &Self::SetTargetGraphic, Stored | Scripted)
        .Property("colors", &Self::Colors, &Self::SetColors, Stored | Scripted)
        .Property("spriteState", &Self::GetSpriteState, &Self::SetSpriteState, Stored | Scripted)
        .Method("IsInteractable", &Self::IsInteractable, Scripted)
        .Method("Select", &Self::Select, Scripted);
}

void Selectable::SetInteractable(bool interactable) {
    if (Assign(m_Interactable, interactable)) ShowState();
}

bool Selectable::IsInteractable() const {
    return m_Interactable && CanvasGroup::EffectAt(&GetTransform()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    return m_TargetGraphic ? m_TargetGraphic.Get() : Owner().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
    // The old graphic has to lose its tint or sprite while `m_TargetGraphic` still names it;
    // afterwards nothing here would reset it.
    ClearState();
    m_TargetGraphic = std::move(graphic);
    ShowState(true);
}

void Selectable::SetTransition(Transition transition) {
    ClearState();
    m_Transition = transition;
    ShowState(true);
}

// Needs no ClearState: the tint that ShowState sets replaces the last one on the same graphic.
void Selectable::SetColors(ColorBlock colors) {
    m_Colors = colors;
    ShowState(true);
}

void Selectable::SetSpriteState(SpriteState sprites) {
    m_Sprites = std::move(sprites);
    ShowState(true);
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(Owner());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_Hovered = true;
    ShowState();
}

// Leaves `m_Pressed` alone, so a control whose button is held while the pointer moves off goes on
// looking pressed until the release.
void Selectable::OnPointerExit(PointerEventData&) {
    m_Hovered = false;
    ShowState();
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (!Accepts(event)) return;
    m_Pressed = true;
    ShowState();
    Select();
}

void Selectable::OnPointerUp(PointerEventData& event) {
    // Asks for the button alone and not for Accepts: a control that stops being interactable while
    // held still has to drop its press, or it would look pressed once it is usable again.
    if (event.button != MouseButton::Left) return;
    m_Pressed = false;
    ShowState();
}

bool Selectable::Accepts(const PointerEventData& event) const {
    return event.button == MouseButton::Left && IsActiveAndEnabled() && IsInteractable();
}

void Selectable::OnEnable() {
    ShowState(true);
}

void Selectable::OnDisable() {
    // A hover or press kept here would show again on the next enable.
    m_Hovered = m_Pressed = false;
    ClearState();
}

void Selectable::ShowState(bool atOnce) {
    // An inactive control shows nothing; OnEnable calls again with `atOnce` to catch up on what
    // changed meanwhile.
    Graphic* graphic = IsActiveAndEnabled() ? TargetGraphic() : nullptr;
    if (!graphic) return;
    // The first that holds wins: disabled, then pressed, then highlighted. A control both hovered
    // and pressed looks pressed, and highlighted after the release. The result is a copy, so the
    // temporary empty sprite for the normal state does not dangle.
    const auto byState = [&](const auto& disabled, const auto& pressed, const auto& highlighted, const auto& normal) {
        return !IsInteractable() ? disabled : m_Pressed ? pressed : m_Hovered ? highlighted : normal;
    };
    if (m_Transition == Transition::ColorTint) {
        const Color tint =
            byState(m_Colors.disabledColor, m_Colors.pressedColor, m_Colors.highlightedColor, m_Colors.normalColor);
        graphic->CrossFadeColor(tint, atOnce ? 0 : m_Colors.fadeDuration);
    } else if (auto* image = dynamic_cast<Image*>(graphic); image && m_Transition == Transition::SpriteSwap) {
        image->SetOverrideSprite(
            byState(m_Sprites.disabledSprite, m_Sprites.pressedSprite, m_Sprites.highlightedSprite, Ref<Sprite>()));
    }
}

void Selectable::ClearState() {
    // Does not ask whether the control is active, unlike ShowState, since OnDisable needs the
    // graphic reset too.
    Graphic* graphic = Owner().IsTemplate() ? nullptr : TargetGraphic();
    if (graphic && m_Transition == Transition::ColorTint) graphic->SetTint(Color::white);
    if (auto* image = dynamic_cast<Image*>(graphic); image && m_Transition == Transition::SpriteSwap) {
        image->SetOverrideSprite(nullptr);
    }
}

}  // namespace noxa
