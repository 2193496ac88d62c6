#pragma once

#include <span>
#include <string_view>

namespace noxa {

struct NamedText {
    std::string_view name;
    std::string_view text;
};

/// The GLSL that the drawing module brings with it.
std::span<const NamedText> BuiltInIncludeTexts();
std::span<const NamedText> BuiltInShaderTexts();

}  // namespace noxa
