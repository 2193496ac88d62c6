#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace noxa {

/// A text with a caret and a selection, which reaches from the caret to where it was last placed without selecting.
class TextEditor {
public:
    const std::u32string& Characters() const { return m_Characters; }
    int Length() const { return static_cast<int>(m_Characters.size()); }
    int Caret() const { return m_Caret; }
    int SelectionStart() const { return std::min(m_Caret, m_Anchor); }
    int SelectionEnd() const { return std::max(m_Caret, m_Anchor); }
    bool HasSelection() const { return m_Caret != m_Anchor; }
    std::u32string Selection() const {
        return m_Characters.substr(SelectionStart(), SelectionEnd() - SelectionStart());
    }

    /// Clamps to the text.
    void MoveTo(int position, bool select = false) {
        m_Caret = std::clamp(position, 0, Length());
        if (!select) m_Anchor = m_Caret;
    }
    /// One character to the left (-1) or right (1); without `select`, a selection collapses to that side instead.
    void Step(int direction, bool select) {
        if (HasSelection() && !select) return MoveTo(direction < 0 ? SelectionStart() : SelectionEnd());
        MoveTo(m_Caret + direction, select);
    }
    void SelectAll() {
        m_Anchor = 0;
        m_Caret = Length();
    }
    void ReplaceSelection(std::u32string_view characters) {
        const int start = SelectionStart();
        m_Characters.replace(start, SelectionEnd() - start, characters);
        MoveTo(start + static_cast<int>(characters.size()));
    }
    /// Erases the selection, or else the character before (-1) or after (1) the caret.
    void Erase(int direction) {
        if (!HasSelection()) MoveTo(m_Caret + direction, true);
        ReplaceSelection({});
    }

private:
    std::u32string m_Characters;
    int m_Caret = 0;
    int m_Anchor = 0;
};

}  // namespace noxa
