#pragma once

#include <limits>
#include <memory>

#include "engine/gfx/shading/shader_source.h"

namespace noxa {

class GpuProgram;

/// Passes of GLSL with their state. Each combination of keywords is compiled when it is first drawn with; one that
/// does not compile logs its error once and draws in magenta.
class Shader final : public Asset {
public:
    static void Describe(TypeBuilder<Shader>& type);

    /// By the name in its `#shader` line: among those that are loaded or built in, then among those of
    /// `Bundle::Resources()`. Null if there is none.
    static Shader* Find(std::string_view name);
    /// Throws `Error` for a bad directive.
    static Shader& FromText(std::string_view text);

    /// The values and keywords that every draw falls back on. They last until they are changed.
    static PropertyBlock& Globals();
    static KeywordSet& GlobalKeywords();

    explicit Shader(ShaderSource source);

    const ShaderSource& Source() const { return m_Source; }
    const ShaderProperty* FindProperty(PropertyId id) const;
    /// The defaults of its properties, but for textures.
    const PropertyBlock& Defaults() const { return m_Defaults; }

    /// What draws in its place: itself, or its `#fallback` while its `#detail` is above `maximumDetail`.
    Shader& Effective() { return m_Source.detail <= maximumDetail ? *this : Simpler(); }

    /// Keywords as the bits that choose a variant of this shader.
    uint64_t VariantOf(PropertyId keyword) const;
    uint64_t VariantOf(const KeywordSet& keywords) const;
    /// Null if it does not compile. Only the device calls it.
    GpuProgram* Realize(int pass, uint64_t variant);

    int maximumDetail = std::numeric_limits<int>::max();

private:
    struct Variant;

    ~Shader() override;
    Shader& Simpler();

    ShaderSource m_Source;
    PropertyBlock m_Defaults;
    Ref<Shader> m_Fallback;
    std::vector<Variant> m_Variants;
    bool m_FaultReported = false;
};

/// Keeps shaders loaded, so that they can be found by name.
class ShaderVariantCollection final : public Asset {
public:
    static void Describe(TypeBuilder<ShaderVariantCollection>& type);

    std::vector<Ref<Shader>> shaders;
};

}  // namespace noxa
