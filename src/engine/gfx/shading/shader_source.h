#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/shading/property_block.h"
#include "engine/gfx/shading/render_state.h"

namespace noxa {

/// A value that a shader's materials have, with its default.
struct ShaderProperty {
    enum class DefaultTexture : uint8_t { White, Black, Normal };

    PropertyId id;
    PropertyBlock::Kind kind = PropertyBlock::Kind::Float;
    Vector4 value;
    DefaultTexture texture = DefaultTexture::White;
};

/// A value that an instanced draw takes from each instance's own material and block, rather than from the first one's.
struct InstancedValue {
    PropertyId id;
    int texels = 1;  ///< Four for a matrix.
};

struct ShaderPass {
    /// A part of the state that a material's property decides.
    struct StateBinding {
        PropertyId property;
        void (*apply)(RenderState& state, float value);
    };

    PropertyId name;
    PropertyId tag;
    RenderState state;
    std::vector<StateBinding> stateBindings;
    std::string vertex;
    std::string fragment;
};

/// A shader file taken apart; docs/drawing.md gives the format. Any thread may parse one.
struct ShaderSource {
    /// Gives the text of an included file that is not one of the engine's, or throws.
    using IncludeReader = std::function<std::string(std::string_view path)>;

    /// Throws `Error` with the line of a bad directive. The GLSL itself is checked when it is first drawn with.
    static ShaderSource Parse(std::string_view text, const IncludeReader& readInclude = {});

    std::string name;
    int queue = render_queue::kGeometry;
    int detail = 0;
    std::string fallback;
    /// A float property that, below 1, thins the surface out so that what lies behind shows through it.
    PropertyId fade;
    std::vector<ShaderProperty> properties;
    /// In the order of the texels that hold them, after an instance's bones.
    std::vector<InstancedValue> instanced;
    /// The names that its conditions test, which are the keywords that it heeds; at most 64.
    std::vector<PropertyId> keywords;
    std::vector<ShaderPass> passes;
    /// Whether any pass tests depth: one that tests none draws over everything, and nothing can hide it.
    bool testsDepth = true;
};

}  // namespace noxa
