/*
 * Assembles controls from flat-coloured images, texts and child rectangles. Paint, Write and Cover
 * do the common work: a control paints its rectangle, covers it with children for labels and
 * moving parts, and adds its component to the rectangle's own object, which then gets references
 * to the parts. MakeDropdown builds on MakeScrollView and MakeToggle, so a change to either also
 * changes the dropdown's list. The functions add components without looking for existing ones, so
 * a rectangle should go to one of them once.
 */
#include "engine/gui/controls/plain_controls.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/graphic_raycaster.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/dropdown.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/events/event_system.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/graphics/rect_mask.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/gui/text/text.h"

namespace noxa {

namespace {

constexpr Color kPanel{0.11f, 0.13f, 0.18f, 0.95f};
constexpr Color kWell{0.05f, 0.06f, 0.09f};
constexpr Color kRaised{0.22f, 0.33f, 0.52f};
constexpr Color kAccent{0.95f, 0.72f, 0.25f};
constexpr Color kInk{0.93f, 0.94f, 0.96f};
constexpr float kFontSize = 18;
constexpr float kRowHeight = 30;
constexpr float kMargin = 8;

/// A child that covers its parent but for a margin on the left and the right.
RectTransform& Cover(RectTransform& parent, std::string name, float left = 0, float right = 0) {
    RectTransform& child = RectTransform::Create(std::move(name), &parent);
    child.Stretch();
    // The right margin is negated because offsets are measured from the parent's corners. A
    // negative margin makes the child wider than its parent, as MakeSlider needs.
    child.SetOffsets({left, 0}, {-right, 0});
    return child;
}

Image& Paint(RectTransform& rect, Color color) {
    auto& image = rect.Owner().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

template <class T = Text>
T& Write(RectTransform& rect, std::string text, Color color = kInk) {
    auto& label = rect.Owner().AddComponent<T>();
    label.SetText(std::move(text));
    label.SetFontSize(kFontSize);
    label.SetColor(color);
    label.SetAlignment(Alignment::MiddleLeft);
    // Lets a press go to the image of the control behind the text.
    label.SetRaycastTarget(false);
    return label;
}

template <class Field, class Label>
Field& MakeField(RectTransform& rect, std::string placeholder) {
    Paint(rect, kWell);
    auto& field = rect.Owner().AddComponent<Field>();
    field.SetPlaceholder(
        Write<Label>(Cover(rect, "Placeholder", kMargin, kMargin), std::move(placeholder), kInk.WithAlpha(0.4f)));
    field.SetTextComponent(Write<Label>(Cover(rect, "Text", kMargin, kMargin), {}));
    return field;
}

// As wide as the parent and reaching down from the line at anchorY, where 0 is the parent's bottom
// and 1 its top. The pivot at the top keeps that edge in place when the height changes.
void HangFrom(RectTransform& rect, float anchorY, float height) {
    rect.SetAnchors({0, anchorY}, {1, anchorY});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, height});
}

}  // namespace

Canvas& PlainControls::MakeOverlay(std::string name, int sortingOrder) {
    EventSystem::Ensure();
    SceneObject& object = RectTransform::Create(std::move(name)).Owner();
    auto& canvas = object.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    object.AddComponent<GraphicRaycaster>();
    return canvas;
}

Image& PlainControls::MakePanel(RectTransform& rect) {
    return Paint(rect, kPanel);
}

Text& PlainControls::MakeLabel(RectTransform& rect, std::string text) {
    return Write(rect, std::move(text));
}

Button& PlainControls::MakeButton(RectTransform& rect, std::string label) {
    Paint(rect, kRaised);
    Write(Cover(rect, "Label"), std::move(label)).SetAlignment(Alignment::MiddleCenter);
    return rect.Owner().AddComponent<Button>();
}

Toggle& PlainControls::MakeToggle(RectTransform& rect, std::string label) {
    constexpr float kBoxSize = 20;
    // Invisible, but it gives the pointer the whole row to hit, since the label takes no presses.
    Paint(rect, Color::clear);
    RectTransform& box = RectTransform::Create("Box", &rect);
    box.SetSizeDelta(Vector2(kBoxSize));
    box.SetInsetAndSize(Axis::Horizontal, kMargin, kBoxSize);
    RectTransform& mark = RectTransform::Create("Mark", &box);
    mark.Stretch(4);
    // Starts at 36: a margin of 8, the box of 20 and another 8.
    Write(Cover(rect, "Label", kBoxSize + 2 * kMargin), std::move(label));

    auto& toggle = rect.Owner().AddComponent<Toggle>();
    toggle.SetTargetGraphic(Paint(box, kRaised));
    toggle.SetGraphic(Paint(mark, kAccent));
    return toggle;
}

Slider& PlainControls::MakeSlider(RectTransform& rect) {
    constexpr float kHandleWidth = 16;
    Paint(rect, kWell);
    // In a rectangle 200 wide the track runs from 8 to 192, so a handle 16 wide centred on either
    // end stays inside, covering 0 to 16 or 184 to 200. The fill takes back the left 8 and begins
    // at the rectangle's edge.
    RectTransform& track = Cover(rect, "Track", kHandleWidth / 2, kHandleWidth / 2);
    RectTransform& fill = Cover(track, "Fill", -kHandleWidth / 2);
    Paint(fill, kAccent);
    RectTransform& handle = Cover(track, "Handle", -kHandleWidth / 2, -kHandleWidth / 2);

    auto& slider = rect.Owner().AddComponent<Slider>();
    slider.SetTargetGraphic(Paint(handle, kInk));
    slider.SetFillRect(fill);
    slider.SetHandleRect(handle);
    return slider;
}

InputField& PlainControls::MakeInputField(RectTransform& rect, std::string placeholder) {
    return MakeField<InputField, Text>(rect, std::move(placeholder));
}

SdfInputField& PlainControls::MakeSdfInputField(RectTransform& rect, std::string placeholder) {
    return MakeField<SdfInputField, SdfText>(rect, std::move(placeholder));
}

Dropdown& PlainControls::MakeDropdown(RectTransform& rect, const std::vector<std::string>& options) {
    Paint(rect, kRaised);
    auto& dropdown = rect.Owner().AddComponent<Dropdown>();
    dropdown.captionText = Write(Cover(rect, "Caption", kMargin, kMargin), {});
    Write(Cover(rect, "Arrow", kMargin, kMargin), "▼").SetAlignment(Alignment::MiddleRight);

    RectTransform& list = RectTransform::Create("Template", &rect);
    // Off before it is filled, so that the model of the list does not show on the closed control.
    list.Owner().SetActive(false);
    HangFrom(list, 0, 5 * kRowHeight);
    RectTransform& item = RectTransform::Create("Item", MakeScrollView(list).content.Get());
    HangFrom(item, 1, kRowHeight);
    // MakeToggle creates a single Text, its label, so the search can find no other.
    dropdown.itemText = MakeToggle(item, {}).Owner().GetComponentInChildren<Text>();
    dropdown.listTemplate = list;
    dropdown.AddOptions(options);
    return dropdown;
}

ScrollView& PlainControls::MakeScrollView(RectTransform& rect) {
    Paint(rect, kWell);
    auto& view = rect.Owner().AddComponent<ScrollView>();
    view.horizontal = false;
    view.viewport = Cover(rect, "Viewport");
    view.viewport->Owner().AddComponent<RectMask>();
    view.content = RectTransform::Create("Content", view.viewport.Get());
    // The height is 0 until someone sets it. ScrollView counts content smaller than the view as
    // filling it, so until then there is nothing to scroll.
    HangFrom(*view.content, 1, 0);
    return view;
}

}  // namespace noxa
