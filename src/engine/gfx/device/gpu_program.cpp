#include "engine/gfx/device/gpu_program.h"

#include <GLES3/gl3.h>

#include "engine/core/error.h"
#include "engine/core/pool.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/gfx/device/gpu_texture.h"
#include "engine/gfx/device/graphics_info.h"

namespace noxa {
namespace {

constexpr const char* kPrelude = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;
)";

// The locations are those of `attribute`.
constexpr const char* kVertexPrelude = R"(#define VERTEX 1
#define varying out
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aUv0;
layout(location = 5) in vec4 aUv1;
layout(location = 6) in vec4 aUv2;
layout(location = 7) in vec4 aUv3;
layout(location = 8) in mat4 aInstanceToWorld;
layout(location = 12) in vec4 aInstanceLightmapST;
layout(location = 13) in vec4 aBoneIndices;
layout(location = 14) in vec4 aBoneWeights;
)";

constexpr const char* kFragmentPrelude = R"(#define FRAGMENT 1
#define varying in
out vec4 fragColor;
)";

std::string LogOf(GLuint object, decltype(glGetShaderInfoLog)* read) {
    std::array<char, 2048> log{};
    read(object, log.size(), nullptr, log.data());
    return std::string(text::Trim(log.data()));
}

void AttachStage(GLuint program, GLenum kind, const std::string& defines, const std::string& glsl) {
    const GLuint stage = glCreateShader(kind);
    const ScopeExit deleteStage([&] { glDeleteShader(stage); });
    const char* pieces[] = {kPrelude, kind == GL_VERTEX_SHADER ? kVertexPrelude : kFragmentPrelude, defines.c_str(),
                            glsl.c_str()};
    glShaderSource(stage, std::size(pieces), pieces, nullptr);
    glCompileShader(stage);
    GLint compiled = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (!compiled) throw Error(LogOf(stage, glGetShaderInfoLog));
    glAttachShader(program, stage);
}

void Link(GLuint program, const ShaderSource& shader, int pass, uint64_t variant) {
    std::string defines;
    for (size_t bit = 0; bit < shader.keywords.size(); ++bit) {
        if (variant >> bit & 1) defines += "#define " + shader.keywords[bit].Name() + " 1\n";
    }
    AttachStage(program, GL_VERTEX_SHADER, defines, shader.passes[pass].vertex);
    AttachStage(program, GL_FRAGMENT_SHADER, defines, shader.passes[pass].fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) throw Error(LogOf(program, glGetProgramInfoLog));
}

/// Values are kept four floats apart; narrower uniforms take them close together.
void UploadPacked(GLint location, std::span<const Vector4> values, int width, decltype(glUniform1fv)* upload) {
    ScratchList<float> packed;
    for (const Vector4& value : values) packed.insert(packed.end(), &value.x, &value.x + width);
    upload(location, values.size(), packed.data());
}

}  // namespace

std::span<const Vector4> ValueSources::Numbers(PropertyId id) const {
    for (const PropertyBlock* block : m_Blocks) {
        if (!block) continue;
        if (const auto values = block->GetVectorArray(id); !values.empty()) return values;
    }
    return {};
}

Texture* ValueSources::FindTexture(PropertyId id, bool declared) const {
    for (const PropertyBlock* block : std::span(m_Blocks).first(declared ? kCount - 1 : kCount)) {
        if (Texture* texture = block ? block->GetTexture(id) : nullptr) return texture;
    }
    return nullptr;
}

std::array<uint64_t, ValueSources::kCount> ValueSources::Revisions() const {
    std::array<uint64_t, kCount> revisions;
    for (size_t index = 0; index < kCount; ++index)
        revisions[index] = m_Blocks[index] ? m_Blocks[index]->Revision() : 0;
    return revisions;
}

GpuProgram::GpuProgram(const ShaderSource& shader, int pass, uint64_t variant) : m_Program(glCreateProgram()) {
    ++DrawStats::Current().programsCompiled;
    try {
        Link(m_Program, shader, pass, variant);
    } catch (const Error&) {
        glDeleteProgram(m_Program);
        throw;
    }
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    Use();
    ListUniforms(shader);
    // One that was deleted while in use has gone for good by now.
    if (glIsProgram(inUse)) glUseProgram(inUse);
    ++DeviceResources::live;
}

GpuProgram::~GpuProgram() {
    --DeviceResources::live;
    glDeleteProgram(m_Program);
}

void GpuProgram::ListUniforms(const ShaderSource& shader) {
    GLint count = 0;
    glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 256> buffer{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_Program, index, buffer.size(), nullptr, &size, &type, buffer.data());
        const GLint location = glGetUniformLocation(m_Program, buffer.data());
        std::string_view name = buffer.data();
        if (name.ends_with("[0]")) name.remove_suffix(3);

        if (name == "noxa_ObjectToWorld") {
            m_ObjectToWorld = location;
        } else if (name == "noxa_Bones") {
            m_Bones = location;
        } else if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW) {
            const auto property = std::ranges::find(shader.properties, PropertyId(name), &ShaderProperty::id);
            const bool declared = property != shader.properties.end();
            glUniform1i(location, m_Samplers.size());
            m_Samplers.push_back({name, type == GL_SAMPLER_CUBE, declared,
                                  declared ? property->texture : ShaderProperty::DefaultTexture::Black});
        } else {
            constexpr std::string_view kTexelSize = "_TexelSize";
            const bool isTiling = name.ends_with("_ST") || name == shader_ids::kLightmapScaleOffset.Name();
            m_Uniforms.push_back({name, location, type, isTiling ? Vector4(1, 1, 0, 0) : Vector4(),
                                  name.ends_with(kTexelSize) ? name.substr(0, name.size() - kTexelSize.size()) : "",
                                  std::vector<Vector4>(size * (type == GL_FLOAT_MAT4 ? 4 : 1))});
        }
    }
}

void GpuProgram::Use() const {
    glUseProgram(m_Program);
}

void GpuProgram::SetObjectToWorld(const Matrix4& matrix) const {
    if (m_ObjectToWorld >= 0) glUniformMatrix4fv(m_ObjectToWorld, 1, GL_FALSE, &matrix[0].x);
}

void GpuProgram::SetBones(std::span<const Matrix4> bones) {
    if (m_Bones < 0 || std::ranges::equal(bones, m_HeldBones)) return;
    m_HeldBones.assign(bones.begin(), bones.end());
    glUniformMatrix4fv(m_Bones, std::min(bones.size(), shader_ids::kMostBones), GL_FALSE, &bones[0][0].x);
}

Texture& GpuProgram::TextureOf(const Sampler& sampler, const ValueSources& sources) const {
    Texture* given = sources.FindTexture(sampler.id, sampler.declared);
    if (given && given->GetType().Is(TypeOf<Cubemap>()) == sampler.isCube) return *given;
    if (sampler.isCube) return Cubemap::Black();
    switch (sampler.fallback) {
        case ShaderProperty::DefaultTexture::Black: return Texture2D::Black();
        case ShaderProperty::DefaultTexture::Normal: return Texture2D::FlatNormal();
        default: return Texture2D::White();
    }
}

Vector4 GpuProgram::TexelSizeOf(PropertyId id, const ValueSources& sources) const {
    const auto sampler = std::ranges::find(m_Samplers, id, &Sampler::id);
    const Texture* texture =
        sampler != m_Samplers.end() ? &TextureOf(*sampler, sources) : sources.FindTexture(id, false);
    return texture ? Vector4(texture->TexelSize(), texture->Size()) : Vector4(1);
}

void GpuProgram::SetValues(const ValueSources& sources) {
    for (size_t unit = 0; unit < m_Samplers.size(); ++unit) TextureOf(m_Samplers[unit], sources).Realize().Bind(unit);

    for (Uniform& uniform : m_Uniforms) {
        const std::span<const Vector4> given = sources.Numbers(uniform.id);
        const Vector4 fallback =
            uniform.sizeOf && given.empty() ? TexelSizeOf(uniform.sizeOf, sources) : uniform.fallback;
        bool changed = false;
        for (size_t index = 0; index < uniform.held.size(); ++index) {
            const Vector4 value = index < given.size() ? given[index] : fallback;
            changed |= std::exchange(uniform.held[index], value) != value;
        }
        if (changed) Upload(uniform);
    }
}

void GpuProgram::Upload(const Uniform& uniform) {
    const std::vector<Vector4>& values = uniform.held;
    switch (uniform.type) {
        case GL_FLOAT_MAT4: return glUniformMatrix4fv(uniform.location, values.size() / 4, GL_FALSE, &values[0].x);
        case GL_FLOAT_VEC4: return glUniform4fv(uniform.location, values.size(), &values[0].x);
        case GL_FLOAT_VEC3: return UploadPacked(uniform.location, values, 3, glUniform3fv);
        case GL_FLOAT_VEC2: return UploadPacked(uniform.location, values, 2, glUniform2fv);
        case GL_FLOAT: return UploadPacked(uniform.location, values, 1, glUniform1fv);
        case GL_INT:
        case GL_BOOL: return glUniform1i(uniform.location, TruncateToInt(values[0].x));
    }
}

}  // namespace noxa
