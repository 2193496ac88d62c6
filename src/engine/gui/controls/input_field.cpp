/*
 * Turns keystrokes and pointer input into edits of a text and shows the part of it that fits. The
 * editor holds the characters, caret and selection; Commit encodes them into m_Text and fires
 * onValueChanged, so a change to the characters has to be followed by it. Whatever alters the
 * picture sets m_Stale, and LateUpdate then calls Show once for the frame. Show scrolls first,
 * since the substring it writes and the caret blocks both count from m_FirstShown.
 */
#include "engine/gui/controls/input_field.h"

#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/gui/controls/text_caret.h"
#include "engine/gui/events/event_system.h"
#include "engine/gui/rect_mapping.h"
#include "engine/gui/text/text_graphic.h"
#include "engine/input/input.h"
#include "engine/os/shell.h"

namespace noxa {

namespace {

constexpr float kCaretWidth = 1.5f;
constexpr float kBlinkSeconds = 0.6f;

}  // namespace

void Describe(TypeBuilder<InputFieldBase::ContentType>& type) {
    using enum InputFieldBase::ContentType;
    type.Name("InputContentType")
        .Constant("Standard", Standard)
        .Constant("IntegerNumber", IntegerNumber)
        .Constant("DecimalNumber", DecimalNumber)
        .Constant("Alphanumeric", Alphanumeric)
        .Constant("Password", Password);
}

void InputFieldBase::Describe(TypeBuilder<InputFieldBase>& type) {
    using Self = InputFieldBase;
    type.Field("characterLimit", &Self::characterLimit, Stored | Scripted)
        .Field("multiLine", &Self::multiLine, Stored | Scripted)
        .Field("readOnly", &Self::readOnly, Stored | Scripted)
        .Field("selectionColor", &Self::selectionColor, Stored | Scripted)
        .Property("contentType", &Self::GetContentType, &Self::SetContentType, Stored | Scripted)
        .Property("text", &Self::GetText, &Self::SetText, Stored | Scripted)
        .Property("textComponent", &Self::TextComponent, &Self::SetTextComponent, Stored | Scripted)
        .Property("placeholder", &Self::Placeholder, &Self::SetPlaceholder, Stored | Scripted)
        .Property("isFocused", &Self::IsFocused, Scripted)
        .Property("caretPosition", &Self::CaretPosition, &Self::SetCaretPosition, Scripted)
        .Field("onValueChanged", &Self::onValueChanged, Stored | Scripted)
        .Field("onEndEdit", &Self::onEndEdit, Stored | Scripted)
        .Method("SetTextWithoutNotify", &Self::SetTextWithoutNotify, Scripted)
        .Method("ActivateInputField", &Self::ActivateInputField, Scripted)
        .Method("DeactivateInputField", &Self::DeactivateInputField, Scripted);
}

void InputField::Describe(TypeBuilder<InputField>&) {}

void SdfInputField::Describe(TypeBuilder<SdfInputField>&) {}

TextGraphic* InputFieldBase::TextComponent() const {
    return m_TextComponent.Get();
}

void InputFieldBase::SetTextComponent(Ref<TextGraphic> text) {
    m_TextComponent = std::move(text);
    m_Stale = true;
}

Graphic* InputFieldBase::Placeholder() const {
    return m_Placeholder.Get();
}

void InputFieldBase::SetPlaceholder(Ref<Graphic> placeholder) {
    m_Placeholder = std::move(placeholder);
    m_Stale = true;
}

// Text that is already there is not filtered again; the new type governs what is inserted from now
// on.
void InputFieldBase::SetContentType(ContentType type) {
    m_ContentType = type;
    m_Stale = true;
}

void InputFieldBase::ActivateInputField() {
    if (m_Focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before Select(), so that a call that comes back through OnSelect returns at the guard
    // above.
    m_Focused = true;
    m_TextBeforeEdit = m_Text;
    SetCaretPosition(m_Editor.Length());
    Select();
}

void InputFieldBase::DeactivateInputField() {
    // Clearing the flag first makes a nested call, such as one through OnDeselect, return here, so
    // onEndEdit fires once for an edit.
    if (!std::exchange(m_Focused, false)) return;
    m_Stale = true;
    if (m_Caret) m_Caret->SetEnabled(false);
    if (EventSystem* events = EventSystem::Current(); events && events->Selected() == &Owner())
        events->SetSelected(nullptr);
    onEndEdit.Fire(m_Text);
}

void InputFieldBase::SetCaretPosition(int position) {
    m_Editor.MoveTo(position);
    m_Stale = true;
}

void InputFieldBase::OnPointerDown(PointerEventData& event) {
    if (!Accepts(event)) return;
    // Read before the field gains focus: the press that starts an edit leaves the caret at the
    // end, and only a later one places it.
    const bool wasFocused = m_Focused;
    Selectable::OnPointerDown(event);
    ActivateInputField();
    if (wasFocused) MoveCaretTo(event, false);
}

void InputFieldBase::OnDrag(PointerEventData& event) {
    if (Accepts(event) && m_Focused) MoveCaretTo(event, true);
}

void InputFieldBase::OnEnable() {
    Selectable::OnEnable();
    m_Stale = true;
}

void InputFieldBase::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputFieldBase::Update() {
    if (m_Focused && !IsInteractable()) DeactivateInputField();
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // Checked for each stroke, because the one before, or a listener it called, may have ended
        // the edit; the rest are then dropped.
        if (!m_Focused) return;
        Type(stroke);
        Commit(true);
    }
}

void InputFieldBase::LateUpdate() {
    if (std::exchange(m_Stale, false)) Show();
    if (m_Focused && m_Caret && !m_Editor.HasSelection()) {
        // The caret shows for 0.6 of every 1.2 seconds: 1.0 after m_BlinkStart it is off, at 1.3
        // it is on. ShowCaret resets the start, so a change lights it again.
        m_Caret->SetEnabled(Repeat(Time::Unscaled() - m_BlinkStart, 2 * kBlinkSeconds) < kBlinkSeconds);
    }
}

// Runs the text through the same filter as typing, so m_Text may end up shorter than what was
// passed. The early return for equal text lets a listener of onValueChanged call SetText without
// going round forever once its result settles.
void InputFieldBase::Set(std::string_view text, bool notify) {
    if (text == m_Text) return;
    // Counted from the end, so that the caret stays put when a listener filters what was just typed.
    const int behindCaret = m_Editor.Length() - m_Editor.Caret();
    m_Editor.SelectAll();
    m_Editor.ReplaceSelection({});
    Insert(text);
    m_Editor.MoveTo(m_Editor.Length() - behindCaret);
    Commit(notify);
}

// m_Text is assigned before the event fires, so a listener reads the new value. A stroke that only
// moved the caret fires nothing, but still marks the field stale.
void InputFieldBase::Commit(bool notify) {
    m_Stale = true;
    if (Assign(m_Text, text::Encode(m_Editor.Characters())) && notify && !Owner().IsTemplate())
        onValueChanged.Fire(m_Text);
}

// Each character is judged against the text as the ones before it have left it: an empty
// IntegerNumber field turns "12-3" into "123", because the minus no longer comes first. If no
// character is accepted, the selection stays.
void InputFieldBase::Insert(std::string_view text) {
    for (const char32_t character : text::Decode(text)) {
        if (Allows(character)) m_Editor.ReplaceSelection({&character, 1});
    }
}

bool InputFieldBase::Allows(char32_t character) const {
    const std::u32string_view all = m_Editor.Characters();
    const std::u32string_view before = all.substr(0, m_Editor.SelectionStart()),
                              after = all.substr(m_Editor.SelectionEnd());
    // The selection is left out of the count because the character would replace it: with a limit
    // of 5, a full field with 2 selected counts 3 and accepts another.
    if (characterLimit > 0 && std::ssize(before) + std::ssize(after) >= characterLimit) return false;

    const bool digit = character >= '0' && character <= '9';
    switch (m_ContentType) {
        case ContentType::DecimalNumber:
            if (character == '.') return before.find('.') == all.npos && after.find_first_of(U".-") == all.npos;
            [[fallthrough]];
        case ContentType::IntegerNumber:
            // Nothing may go in front of a minus, so with the caret at the start of "-5" a 1 is
            // refused.
            return !after.starts_with('-') && (digit || (character == '-' && before.empty()));
        case ContentType::Alphanumeric:
            return digit || (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
        default: return character >= ' ' || (character == '\n' && multiLine);
    }
}

void InputFieldBase::Type(const Keystroke& stroke) {
    using enum KeyCode;
    if (stroke.control) return TypeShortcut(stroke.key);
    switch (stroke.key) {
        case LeftArrow: return m_Editor.Step(-1, stroke.shift);
        case RightArrow: return m_Editor.Step(1, stroke.shift);
        case UpArrow: return MoveByLine(-1, stroke.shift);
        case DownArrow: return MoveByLine(1, stroke.shift);
        case Home: return m_Editor.MoveTo(0, stroke.shift);
        case End: return m_Editor.MoveTo(m_Editor.Length(), stroke.shift);
        // The old text goes in before the edit ends, so onValueChanged fires first, if the text
        // differs, and onEndEdit carries the restored text.
        case Escape: SetText(m_TextBeforeEdit); return DeactivateInputField();
        default: break;
    }
    const bool enter = stroke.key == Return || stroke.key == KeypadEnter;
    if (enter && !multiLine) return DeactivateInputField();
    // Comes after the caret keys, Escape and Return, which therefore work in a read-only field
    // too.
    if (readOnly) return;
    if (stroke.key == Backspace || stroke.key == Delete) return m_Editor.Erase(stroke.key == Backspace ? -1 : 1);
    // The qualified name keeps an enumerator brought in by the using declaration from hiding the
    // method.
    InputFieldBase::Insert(enter ? "\n" : stroke.text);
}

void InputFieldBase::TypeShortcut(KeyCode key) {
    if (key == KeyCode::A) m_Editor.SelectAll();
    if ((key == KeyCode::C || key == KeyCode::X) && m_Editor.HasSelection() && m_ContentType != ContentType::Password) {
        Shell::Get().SetClipboard(text::Encode(m_Editor.Selection()));
    }
    if (readOnly) return;
    if (key == KeyCode::X) m_Editor.ReplaceSelection({});
    if (key == KeyCode::V) Insert(Shell::Get().Clipboard());
}

void InputFieldBase::MoveByLine(int lines, bool select) {
    if (!multiLine || !m_TextComponent) return m_Editor.MoveTo(lines < 0 ? 0 : m_Editor.Length(), select);
    // The component holds only the part on show, so the step is measured in a layout of the whole
    // text. There y points up: with a line height of 20 and the caret centred at -10, one line
    // down probes -30.
    const TextLayout layout = LayOutAll();
    const Rect caret = layout.CaretRect(m_Editor.Caret());
    m_Editor.MoveTo(layout.CaretAt(caret.Center() - Vector2(0, lines * caret.height)), select);
}

void InputFieldBase::MoveCaretTo(const PointerEventData& event, bool select) {
    if (!m_TextComponent) return;
    const RectTransform& rect = m_TextComponent->GetRectTransform();
    const auto point = RectMapping::ScreenPointToLocal(rect, event.position, event.PressEventCamera());
    if (!point) return;
    // Beyond either side it takes a character more, which scrolls the text.
    const int beyond = point->x < rect.GetRect().x ? -1 : point->x > rect.GetRect().Max().x ? 1 : 0;
    // The component's layout counts from the first character shown: with m_FirstShown 4 and a hit
    // at 6, the caret goes to 10, or to 11 when a drag is beyond the right side.
    m_Editor.MoveTo(m_FirstShown + m_TextComponent->GetLayout().CaretAt(*point) + (select ? beyond : 0), select);
    m_Stale = true;
}

std::string InputFieldBase::MaskedText() const {
    // One star for each character, not each byte, so that positions in the layout match the
    // editor's.
    return m_ContentType == ContentType::Password ? std::string(m_Editor.Length(), '*') : m_Text;
}

TextLayout InputFieldBase::LayOutAll() const {
    TextSettings settings = m_TextComponent->GetSettings();
    settings.wrap = multiLine;
    settings.truncate = false;
    TextLayout layout;
    layout.Build(MaskedText(), settings);
    return layout;
}

int InputFieldBase::ScrollToCaret() {
    const TextLayout layout = LayOutAll();
    const Vector2 room = m_TextComponent->GetRectTransform().GetRect().Size();
    // What scrolls by are lines, or else the characters of the one line.
    const auto fits = [&](int first, int end) {
        const Rect from = layout.CaretRect(first), to = layout.CaretRect(end);
        if (!multiLine) return to.x - from.x <= room.x - kCaretWidth;
        return layout.LineOf(first) == layout.LineOf(end) || from.Max().y - to.y <= room.y;
    };
    const int caret = m_Focused ? m_Editor.Caret() : 0;
    const int length = m_Editor.Length();
    // Starts from the last scroll position, or the caret if that lies before it. The first loop
    // scrolls back while the rest of the text still fits, which fills room left by deleting; the
    // second scrolls on until the caret fits. With eight characters 10 wide, the caret at 8 and a
    // room of 51.5, 50 is left for text: first goes from 0 to 3, and five characters show.
    int first = std::min(m_FirstShown, caret);
    while (first > 0 && fits(first - 1, length)) --first;
    while (first < caret && !fits(first, caret)) ++first;
    // A line is shown from its first character, so that it wraps as it does in the full layout.
    m_FirstShown = multiLine ? layout.Lines()[layout.LineOf(first)].firstCharacter : first;

    int end = caret;
    while (end < length && fits(m_FirstShown, end + 1)) ++end;
    return end - m_FirstShown;
}

void InputFieldBase::Show() {
    if (m_Placeholder) m_Placeholder->SetEnabled(m_Text.empty());
    if (!m_TextComponent) return;
    // What a player types is never markup.
    m_TextComponent->SetRichText(false);
    const int count = ScrollToCaret();
    m_TextComponent->SetText(std::string(text::Substring(MaskedText(), m_FirstShown, count)));
    if (m_Focused) ShowCaret(count);
}

void InputFieldBase::ShowCaret(int shownCount) {
    if (!m_Caret) {
        RectTransform& rect = RectTransform::Create("Caret", &m_TextComponent->GetTransform());
        rect.Owner().hidden = true;
        m_Caret = rect.Owner().AddComponent<TextCaret>();
        m_Caret->SetRaycastTarget(false);
    }
    m_TextComponent->ForceMeshUpdate();
    const TextLayout& layout = m_TextComponent->GetLayout();
    // With m_FirstShown 3 and five characters shown, a selection from 1 to 5 becomes 0 to 2.
    // Without a selection both are equal, and the single block below gets kCaretWidth.
    const int start = Clamp(m_Editor.SelectionStart() - m_FirstShown, 0, shownCount);
    const int end = Clamp(m_Editor.SelectionEnd() - m_FirstShown, 0, shownCount);
    std::vector<Rect> blocks;
    // One block for each line: the first begins where the selection does, the last stops at its
    // end, and those between take the whole row.
    for (int line = layout.LineOf(start); line <= layout.LineOf(end); ++line) {
        const TextLine& row = layout.Lines()[line];
        const float left = line == layout.LineOf(start) ? layout.CaretRect(start).x : row.left;
        const float right = line == layout.LineOf(end) ? layout.CaretRect(end).x : row.left + row.width;
        blocks.push_back({left, row.Bottom(), std::max(right - left, kCaretWidth), row.Top() - row.Bottom()});
    }
    m_Caret->GetTransform().SetLocalPosition({});
    m_Caret->SetBlocks(std::move(blocks));
    m_Caret->SetColor(m_Editor.HasSelection() ? selectionColor : m_TextComponent->GetColor());
    m_Caret->SetEnabled(true);
    m_BlinkStart = Time::Unscaled();
}

}  // namespace noxa
