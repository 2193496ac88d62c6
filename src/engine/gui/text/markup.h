#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"

namespace noxa {

/// Which tags a text understands. Any other tag, and one with a bad value, is shown as it was typed.
enum class Markup {
    None,
    Basic,     ///< <b>, <i>, <size=20>, <color=#f80>, <quad size=32 width=1.5/>
    Extended,  ///< Those, and <#f80>, <u>, <s>, <br> and <link=id>.
};

/// One character of a text, with the look that the tags before it give it.
struct StyledCharacter {
    enum class Kind : uint8_t {
        Glyph,
        Hidden,       ///< Part of a tag, or a control character.
        LineBreak,    ///< A line feed, or the first character of <br>.
        Placeholder,  ///< The first character of <quad>: a box `size` high and `aspect` times as wide, which draws nothing.
    };

    char32_t code = 0;
    Kind kind = Kind::Glyph;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool hasOwnColor = false;
    Color32 color;
    float size = 0;
    float aspect = 1;
};

struct TextLink {
    static void Describe(TypeBuilder<TextLink>& type);

    std::string id;
    std::string text;  ///< What shows of it.
    int firstCharacter = 0;
    int characterCount = 0;
};

/// A text with its tags worked out. It has an entry for every character, those of tags too, so indexes hold.
struct StyledText {
    /// `base` is the look outside all tags; a tag's colour is no more opaque than it.
    void Parse(std::string_view source, Markup markup, const StyledCharacter& base);

    std::vector<StyledCharacter> characters;
    std::vector<TextLink> links;
};

}  // namespace noxa
