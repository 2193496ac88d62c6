#pragma once

#include <optional>
#include <string_view>

namespace noxa {

class Shader;

/// The shaders and include files that need no content. "Builtin/Lit" is "builtin:Lit" to content.
class BuiltInShaders {
public:
    /// Lets another module bring a shader of its own, from its `Register...Types`. `name` is that of its `#shader`
    /// line. Both texts must last for ever.
    static void Add(std::string_view name, std::string_view text);

    /// Null for an unknown name.
    static Shader* Find(std::string_view name);
    /// Throws `Error` for an unknown name.
    static Shader& Get(std::string_view name);
    static std::optional<std::string_view> FindInclude(std::string_view path);

    /// Makes the drawing module's own shaders known to content.
    static void Register();
};

}  // namespace noxa
