/*
 * Shows the chosen option in a caption and opens a list to choose another. `Show` copies the
 * template while inactive, fills it with one toggle for each option, keeps it on the canvas, and
 * puts a transparent blocker behind it. Choosing an item or clicking the blocker calls `Hide`,
 * which discards both objects. `m_List` is set while the list is open, and so prevents a second
 * one.
 */
#include "engine/gui/controls/dropdown.h"

#include "engine/gfx/resources/sprite.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/graphic_raycaster.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/text/text_graphic.h"
#include "engine/scene/template.h"

namespace noxa {

namespace {

// The blocker takes the order just below this, so that it covers the rest of the interface but not
// the list.
constexpr int kListOrder = 30000;

// Overriding the sorting takes the object out of reach of the raycasters above it, so it needs its
// own to be clickable.
void DrawOnTop(SceneObject& object, const Canvas& below, int order) {
    auto& canvas = object.GetOrAddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(below.SortingLayerName());
    canvas.SetSortingOrder(order);
    object.GetOrAddComponent<GraphicRaycaster>();
}

/// What stands in `copy` where `part` stands in `original`.
template <class T>
T* Counterpart(const Ref<T>& part, const SceneObject& original, const SceneObject& copy) {
    const auto originals = original.GetComponentsInChildren<T>(Inactive::Include);
    const auto copies = copy.GetComponentsInChildren<T>(Inactive::Include);
    // Matches by position: the second text of the original maps to the second of the copy. This
    // holds while both have the same components in the same order. A part that is empty or lies
    // outside the original is not found, which gives the index past the end and so null.
    const size_t index = std::ranges::find(originals, part.Get()) - originals.begin();
    return index < originals.size() && index < copies.size() ? copies[index] : nullptr;
}

void ShowOption(const Dropdown::Option& option, TextGraphic* text, Image* image) {
    if (text) text->SetText(option.text);
    if (!image) return;
    image->SetSprite(option.image);
    image->SetEnabled(bool(option.image));
}

/// Opens the list to the other side if it would leave the canvas.
void KeepOnCanvas(RectTransform& list, const RectTransform& canvas) {
    const Rect place = list.RectIn(canvas);
    if (place.y >= canvas.GetRect().y && place.Max().y <= canvas.GetRect().Max().y) return;
    const auto flipped = [](Vector2 share) { return Vector2(share.x, 1 - share.y); };
    const Vector2 min = list.AnchorMin(), max = list.AnchorMax();
    // Mirrors the vertical layout about the parent's middle. Anchors at 0, a pivot of 1 and a
    // position of -2 become 1, 0 and 2. The lower and upper anchors swap roles, since subtracting
    // from 1 reverses their order.
    list.SetAnchors({min.x, 1 - max.y}, {max.x, 1 - min.y});
    list.SetPivot(flipped(list.Pivot()));
    list.SetAnchoredPosition(list.AnchoredPosition() * Vector2(1, -1));
}

}  // namespace

void Dropdown::Option::Describe(TypeBuilder<Option>& type) {
    type.Name("DropdownOption")
        .Constructor<>()
        .FromText([](std::string_view text) {
            return Option{std::string(text), {}};
        })
        .Field("text", &Option::text, Stored | Scripted)
        .Field("image", &Option::image, Stored | Scripted);
}

void Dropdown::Describe(TypeBuilder<Dropdown>& type) {
    type.Field("options", &Dropdown::options, Stored | Scripted)
        .Property("value", &Dropdown::GetValue, &Dropdown::SetValue, Stored | Scripted)
        .Field("template", &Dropdown::listTemplate, Stored | Scripted)
        .Field("captionText", &Dropdown::captionText, Stored | Scripted)
        .Field("captionImage", &Dropdown::captionImage, Stored | Scripted)
        .Field("itemText", &Dropdown::itemText, Stored | Scripted)
        .Field("itemImage", &Dropdown::itemImage, Stored | Scripted)
        .Field("onValueChanged", &Dropdown::onValueChanged, Stored | Scripted)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify, Scripted)
        .Method("AddOptions", &Dropdown::AddOptions, Scripted)
        .Method("ClearOptions", &Dropdown::ClearOptions, Scripted)
        .Method("RefreshShownValue", &Dropdown::RefreshShownValue, Scripted)
        .Method("Show", &Dropdown::Show, Scripted)
        .Method("Hide", &Dropdown::Hide, Scripted);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options.push_back({text, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    m_Value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // `m_Value` may be out of range here, as `options` can be changed directly and a template
    // stores any index. The clamp affects what is shown, not the stored value; without options the
    // caption is blank.
    const Option shown = options.empty() ? Option() : options[Clamp(m_Value, 0, std::ssize(options) - 1)];
    ShowOption(shown, captionText.Get(), captionImage.Get());
}

void Dropdown::Set(int index, bool notify) {
    // Content may give the value before the options.
    if (Owner().IsTemplate()) {
        m_Value = index;
        return;
    }
    // The check for no options comes first, because the range would otherwise run from 0 to -1.
    if (options.empty() || !Assign(m_Value, Clamp(index, 0, std::ssize(options) - 1))) return;
    RefreshShownValue();
    // Fires last, so that listeners find the value and the caption already up to date.
    if (notify) onValueChanged.Fire(m_Value);
}

void Dropdown::Show() {
    const Canvas* canvas = Canvas::Above(&GetTransform());
    // Returning when a list is open also makes clicks on that list's background harmless.
    if (m_List || !canvas || !IsActiveAndEnabled() || !IsInteractable()) return;
    const Toggle* item =
        listTemplate ? listTemplate->Owner().GetComponentInChildren<Toggle>(Inactive::Include) : nullptr;
    // The toggle must sit below the template's root: `FillList` destroys the copied toggle's
    // object, which would otherwise be the list itself.
    if (!item || &item->Owner() == &listTemplate->Owner())
        throw Error(Place() + " needs a template with a toggle in it");

    // Stays inactive until it is filled and placed, so its components are not enabled in a
    // half-built state.
    SceneObject& list = InstantiateInactive(listTemplate->Owner(), listTemplate->Parent());
    m_List = list;
    list.SetName("Dropdown List");
    RectTransform& rect = *RectTransform::Of(&list.GetTransform());
    FillList(rect, *item);
    KeepOnCanvas(rect, canvas->RootCanvas().GetRectTransform());
    DrawOnTop(list, *canvas, kListOrder);
    list.SetActive(true);
    AddBlocker(*canvas);
}

void Dropdown::FillList(RectTransform& list, const Toggle& pattern) {
    // This is the copy's own pattern toggle. Its height and parent have to be read before it is
    // destroyed; the new items are made from the template's toggle, which remains.
    auto& placeholder = *list.Owner().GetComponentInChildren<Toggle>(Inactive::Include);
    const float itemHeight = placeholder.GetRectTransform().GetRect().height;
    Transform* content = placeholder.GetTransform().Parent();
    placeholder.Owner().DestroyImmediate();

    const float height = itemHeight * options.size();
    if (RectTransform* rect = RectTransform::Of(content)) rect->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    // The list shrinks to fit but never grows past its present height. With items 20 high and a
    // list of 150, three options give a list of 60, while ten give content of 200 in a list of
    // 150.
    list.SetSizeWithCurrentAnchors(Axis::Vertical, std::min(height, list.GetRect().height));
    for (int index = 0; index < std::ssize(options); ++index) {
        Toggle& item = Instantiate(pattern, content);
        item.SetName(Format("Item {0}: {1}", index, options[index].text));
        item.Owner().SetActive(true);
        item.GetRectTransform().SetInsetAndSize(Axis::Vertical, index * itemHeight, itemHeight);
        ShowOption(options[index], Counterpart(itemText, pattern.Owner(), item.Owner()),
                   Counterpart(itemImage, pattern.Owner(), item.Owner()));
        // Set silently and before the handler is connected, so that marking the current option
        // does not count as a choice.
        item.SetIsOnWithoutNotify(index == m_Value);
        // Ignores the toggle's new state: clicking the current option switches its toggle off, yet
        // should just close the list. `SetValue` then finds nothing changed and fires no event.
        // Hiding first means that listeners see the list closed.
        item.onValueChanged.Connect(this, [this, index](bool) {
            Hide();
            SetValue(index);
        });
    }
}

void Dropdown::AddBlocker(const Canvas& canvas) {
    RectTransform& rect = RectTransform::Create("Blocker", &canvas.RootCanvas().GetTransform());
    m_Blocker = rect.Owner();
    rect.Stretch();
    DrawOnTop(rect.Owner(), canvas, kListOrder - 1);
    // Pointers test rectangles, not what is drawn, so an invisible image still catches every click
    // outside the list.
    rect.Owner().AddComponent<Image>().SetColor(Color::clear);
    rect.Owner().AddComponent<Button>().onClick.Connect(this, [this] { Hide(); });
}

void Dropdown::Hide() {
    // Both references are emptied before either object is touched, so a call made during the
    // teardown finds nothing left to close. This often runs inside an event of the list or
    // blocker, hence `Destroy` rather than `DestroyImmediate`.
    for (const Ref<SceneObject>& object : {std::exchange(m_List, nullptr), std::exchange(m_Blocker, nullptr)}) {
        if (!object) continue;
        object->SetActive(false);
        object->Destroy();
    }
}

void Dropdown::OnPointerClick(PointerEventData& event) {
    // A click on the open list's background comes here too.
    if (Accepts(event)) Show();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker hangs from the root canvas, so it would stay behind and swallow clicks if it
    // were not removed here.
    Hide();
    Selectable::OnDisable();
}

}  // namespace noxa
