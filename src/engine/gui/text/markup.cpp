/*
 * Turns a marked-up string into one styled entry per character. Parse walks the source; at each
 * '<' TagAt cuts out a candidate tag and TagReader decides whether it is one. The reader keeps
 * depth counters for the switches and stacks for colours and sizes, and Styled combines these with
 * the base look for each entry. Links are written straight into the result, and their ranges are
 * settled only when CloseLink runs.
 */
#include "engine/gui/text/markup.h"

#include "engine/core/text.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

using Kind = StyledCharacter::Kind;

// Chat text is typed by anybody: the search for a tag's end is bounded, and so is what a tag can ask for.
constexpr size_t kLongestTag = 256;
constexpr float kLargestTagSize = 1000;

// A line feed falls in the control range too, so Parse has to test for it before asking here. A
// tab counts as visible.
bool IsInvisible(char32_t code) {
    const bool control = (code < 0x20 && code != '\t') || (code >= 0x7F && code < 0xA0);
    return control || (code >= 0x200B && code <= 0x200F) || (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF;
}

std::string_view Unquoted(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
    return quoted ? value.substr(1, value.size() - 2) : value;
}

/// "20", "+4", "-4" or "150%"; the last three go by the text's own size.
std::optional<float> ParseSize(std::string_view value, float base) {
    // The flag doubles as the number of characters to cut from the end.
    const bool percent = value.ends_with('%');
    const auto number = text::ParseFloat(value.substr(0, value.size() - percent));
    if (!number || !std::isfinite(*number)) return std::nullopt;
    const bool relative = value.starts_with('+') || value.starts_with('-');
    // A percent sign wins over a leading sign. With a base of 20, "150%" gives 30, "-4" gives 16
    // and "20" stays 20; with a base of 3, "-4" would fall below zero and gives 0.
    return Clamp(percent ? base * *number / 100 : relative ? base + *number : *number, 0, kLargestTagSize);
}

/// Follows the tags of a text from left to right.
class TagReader {
public:
    TagReader(StyledText& result, Markup markup, const StyledCharacter& base)
        : m_Result(result), m_Extended(markup == Markup::Extended), m_Base(base) {}

    /// Takes what stands between the brackets. Gives the tag's first character, or none if it is no tag.
    std::optional<StyledCharacter> Read(std::string_view tag) {
        // Handled before the split at '=', because a placeholder carries several attributes.
        if (tag.starts_with("quad ")) return Placeholder(tag.substr(5));
        if (m_Extended && tag == "br") return Styled(Kind::LineBreak);

        // Without an equals sign both positions end up at the tag's end, so the name is the whole
        // tag and the value is empty. "color=#f80" splits into "color" and "#f80".
        const size_t equals = std::min(tag.find('='), tag.size());
        const std::string name = text::ToLower(tag.substr(0, equals));
        const std::string_view value = Unquoted(tag.substr(std::min(equals + 1, tag.size())));
        const bool known = name.starts_with('/') ? Close(name.substr(1)) : Open(name, value);
        // Styled runs after Open or Close has changed the state, so a tag's own hidden characters
        // already carry the new look. None makes Parse treat the '<' as an ordinary character.
        return known ? std::optional(Styled(Kind::Hidden)) : std::nullopt;
    }

    StyledCharacter Styled(Kind kind) const {
        StyledCharacter look = m_Base;
        look.kind = kind;
        // Tags can only add to the base: text that is bold by default stays bold after a closing
        // tag.
        look.bold |= m_Bold > 0;
        look.italic |= m_Italic > 0;
        look.underline |= m_Underline > 0;
        look.strikethrough |= m_Strikethrough > 0;
        look.hasOwnColor = !m_Colors.empty();
        if (!m_Colors.empty()) look.color = m_Colors.back();
        if (!m_Sizes.empty()) look.size = m_Sizes.back();
        return look;
    }

    // Settles the range and the visible text of the open link, if there is one. Hidden entries at
    // both ends are trimmed, those in between still count. For "<link=a><b>Hi</b></link>" the link
    // starts at 0, then moves to 11, where the H stands, with a count of 2. A link that shows
    // nothing keeps a count of 0.
    void CloseLink() {
        if (!std::exchange(m_InLink, false)) return;
        TextLink& link = m_Result.links.back();
        bool begun = false;
        for (int i = link.firstCharacter; i < std::ssize(m_Result.characters); ++i) {
            const StyledCharacter& character = m_Result.characters[i];
            if (character.kind == Kind::Hidden) continue;
            if (!std::exchange(begun, true)) link.firstCharacter = i;
            link.characterCount = i + 1 - link.firstCharacter;
            // A placeholder lengthens the range but adds nothing to the text.
            if (character.kind == Kind::Glyph) text::Append(link.text, character.code);
            if (character.kind == Kind::LineBreak) link.text += '\n';
        }
    }

private:
    // Gives the depth counter behind a simple tag, or null if this markup has no such switch.
    // Counting instead of a flag keeps "<b><b>x</b>y" bold up to the y.
    int* Switch(std::string_view name) {
        if (name == "b") return &m_Bold;
        if (name == "i") return &m_Italic;
        if (m_Extended && name == "u") return &m_Underline;
        if (m_Extended && name == "s") return &m_Strikethrough;
        return nullptr;
    }

    bool Open(std::string_view name, std::string_view value) {
        if (int* depth = Switch(name)) {
            ++*depth;
            return true;
        }
        if (name == "color") return OpenColor(value);
        // In the short form the colour is the name itself, so the name is what gets parsed.
        if (m_Extended && name.starts_with('#')) return OpenColor(name);
        if (name == "size") {
            const auto size = ParseSize(value, m_Base.size);
            if (size) m_Sizes.push_back(*size);
            return size.has_value();
        }
        if (!m_Extended || name != "link") return false;
        // Links do not nest: a new one ends the one before. This must come before the push, as
        // CloseLink works on the last link in the list.
        CloseLink();
        // The opening tag's own characters are not in the list yet, so the range starts at its '<'
        // until CloseLink trims it.
        m_Result.links.push_back({std::string(value), "", static_cast<int>(m_Result.characters.size()), 0});
        m_InLink = true;
        return true;
    }

    bool OpenColor(std::string_view value) {
        const auto color = Color::FromHtml(value);
        if (!color) return false;
        m_Colors.push_back(Color32::From(*color));
        // Text whose base is faded to an alpha of 128 stays at 128 even under an opaque colour
        // tag.
        m_Colors.back().a = std::min(m_Colors.back().a, m_Base.color.a);
        return true;
    }

    bool Close(const std::string& name) {
        // The depth stops at zero, so a stray "</b>" is hidden but does not cancel a later "<b>".
        if (int* depth = Switch(name)) {
            *depth = std::max(*depth - 1, 0);
        } else if (name == "color") {
            if (!m_Colors.empty()) m_Colors.pop_back();
        } else if (name == "size") {
            if (!m_Sizes.empty()) m_Sizes.pop_back();
        } else if (m_Extended && name == "link") {
            CloseLink();
        } else {
            return false;
        }
        return true;
    }

    std::optional<StyledCharacter> Placeholder(std::string_view attributes) const {
        if (attributes.ends_with('/')) attributes.remove_suffix(1);
        // Starts from the current look, so a missing size attribute leaves the size in force at
        // that point.
        StyledCharacter box = Styled(Kind::Placeholder);
        for (const std::string& attribute : text::SplitNonEmpty(attributes, ' ')) {
            float* field = attribute.starts_with("size=") ? &box.size : attribute.starts_with("width=") ? &box.aspect : nullptr;
            if (!field) continue;
            const auto number = text::ParseFloat(attribute.substr(attribute.find('=') + 1));
            // One bad number rejects the whole tag, which then shows as typed; attributes with
            // other names are merely skipped.
            if (!number || !std::isfinite(*number)) return std::nullopt;
            *field = Clamp(*number, 0, kLargestTagSize);
        }
        return box;
    }

    StyledText& m_Result;
    bool m_Extended;
    StyledCharacter m_Base;
    int m_Bold = 0, m_Italic = 0, m_Underline = 0, m_Strikethrough = 0;
    std::vector<Color32> m_Colors;
    std::vector<float> m_Sizes;
    bool m_InLink = false;
};

/// The tag that begins a text, with its brackets; empty if there is none.
std::string_view TagAt(std::string_view rest) {
    if (!rest.starts_with('<')) return {};
    // The search starts after the opening bracket and stops at another '<' or a line feed. In
    // "<b<i>" the first bracket therefore starts no tag, and "<i>" is still found when Parse gets
    // there.
    const size_t end = rest.substr(0, kLongestTag).find_first_of("<>\n", 1);
    return end != rest.npos && rest[end] == '>' ? rest.substr(0, end + 1) : std::string_view();
}

}  // namespace

void TextLink::Describe(TypeBuilder<TextLink>& type) {
    type.Field("id", &TextLink::id, Scripted | ReadOnly)
        .Field("text", &TextLink::text, Scripted | ReadOnly)
        .Field("firstCharacter", &TextLink::firstCharacter, Scripted | ReadOnly)
        .Field("characterCount", &TextLink::characterCount, Scripted | ReadOnly);
}

void StyledText::Parse(std::string_view source, Markup markup, const StyledCharacter& base) {
    characters.clear();
    links.clear();
    TagReader reader(*this, markup, base);

    for (size_t offset = 0; offset < source.size();) {
        const std::string_view tag = markup == Markup::None ? "" : TagAt(source.substr(offset));
        if (const auto first = tag.empty() ? std::nullopt : reader.Read(tag.substr(1, tag.size() - 2))) {
            characters.push_back(*first);
            // The offset moves by bytes, but the entries added follow the tag's length in
            // characters: "<b>" leaves three.
            characters.insert(characters.end(), text::Length(tag) - 1, reader.Styled(Kind::Hidden));
            offset += tag.size();
            continue;
        }
        const char32_t code = text::Next(source, offset);
        characters.push_back(reader.Styled(code == '\n' ? Kind::LineBreak : IsInvisible(code) ? Kind::Hidden : Kind::Glyph));
        characters.back().code = code;
    }
    // Ends a link whose closing tag never came, so that it reaches to the end of the text.
    reader.CloseLink();
}

}  // namespace noxa
