#pragma once

#include "engine/gui/controls/selectable.h"
#include "engine/gui/controls/text_editor.h"
#include "engine/reflect/event.h"

namespace noxa {

class TextCaret;
class TextGraphic;
class TextLayout;
struct Keystroke;

/// What `InputField` and `SdfInputField` have in common: a text that is edited while the field is selected.
///
/// A press gives it the keyboard. Return (in a single line), escape (which restores the text), a press elsewhere and
/// disabling end the edit.
class InputFieldBase : public Selectable, public DragHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4, Password = 7 };

    static void Describe(TypeBuilder<InputFieldBase>& type);

    const std::string& GetText() const { return m_Text; }
    /// Keeps what could have been typed. The event fires if that changes the text.
    void SetText(std::string text) { Set(text, true); }
    void SetTextWithoutNotify(std::string text) { Set(text, false); }

    /// The graphic that shows the text; the field writes to it.
    TextGraphic* TextComponent() const;
    void SetTextComponent(Ref<TextGraphic> text);
    /// Enabled while the text is empty.
    Graphic* Placeholder() const;
    void SetPlaceholder(Ref<Graphic> placeholder);
    ContentType GetContentType() const { return m_ContentType; }
    void SetContentType(ContentType type);

    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    void DeactivateInputField();
    int CaretPosition() const { return m_Editor.Caret(); }
    void SetCaretPosition(int position);

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

    int characterLimit = 0;  ///< 0 is none.
    bool multiLine = false;
    bool readOnly = false;
    Color selectionColor{0.4f, 0.65f, 1, 0.45f};
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

protected:
    InputFieldBase() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override { m_Stale = true; }

private:
    void Update() override;
    void LateUpdate() override;

    void Set(std::string_view text, bool notify);
    void Commit(bool notify);
    void Insert(std::string_view text);
    bool Allows(char32_t character) const;
    void Type(const Keystroke& stroke);
    void TypeShortcut(KeyCode key);
    void MoveByLine(int lines, bool select);
    void MoveCaretTo(const PointerEventData& event, bool select);
    std::string MaskedText() const;
    TextLayout LayOutAll() const;
    /// Returns how many characters show.
    int ScrollToCaret();
    void Show();
    void ShowCaret(int shownCount);

    std::string m_Text;
    std::string m_TextBeforeEdit;
    TextEditor m_Editor;
    ContentType m_ContentType = ContentType::Standard;
    Ref<TextGraphic> m_TextComponent;
    Ref<Graphic> m_Placeholder;
    Ref<TextCaret> m_Caret;
    int m_FirstShown = 0;  // A text that does not fit scrolls with the caret.
    float m_BlinkStart = 0;
    bool m_Focused = false;
    bool m_Stale = true;
};
void Describe(TypeBuilder<InputFieldBase::ContentType>& type);

/// The field for a plain `Text`.
class InputField : public InputFieldBase {
public:
    static void Describe(TypeBuilder<InputField>& type);
};

/// The field for an `SdfText`.
class SdfInputField : public InputFieldBase {
public:
    static void Describe(TypeBuilder<SdfInputField>& type);
};

}  // namespace noxa
