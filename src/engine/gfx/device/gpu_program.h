#pragma once

#include <array>

#include "engine/gfx/shading/shader_source.h"

namespace noxa {

/// The places where a draw's values are looked for, in that order.
class ValueSources {
public:
    static constexpr size_t kCount = 5;

    explicit ValueSources(std::array<const PropertyBlock*, kCount> blocks) : m_Blocks(blocks) {}

    /// Empty if no block has it.
    std::span<const Vector4> Numbers(PropertyId id) const;
    /// A texture that the shader declares as a property is never a global one.
    Texture* FindTexture(PropertyId id, bool declared) const;
    std::array<uint64_t, kCount> Revisions() const;

private:
    std::array<const PropertyBlock*, kCount> m_Blocks;  // Some may be null; the globals are last.
};

/// One variant of one pass, compiled.
class GpuProgram {
public:
    /// Throws `Error` with the compiler's words.
    GpuProgram(const ShaderSource& shader, int pass, uint64_t variant);
    ~GpuProgram();
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    void Use() const;
    /// These two need the program in use. Only the values that differ from the last ones reach the device.
    void SetValues(const ValueSources& sources);
    void SetObjectToWorld(const Matrix4& matrix) const;
    /// At most `shader_ids::kMostBones`; the same ones again cost nothing.
    void SetBones(std::span<const Matrix4> bones);

private:
    struct Uniform {
        PropertyId id;
        int location;
        unsigned type;
        Vector4 fallback;
        PropertyId sizeOf;  // For "<texture>_TexelSize": the texture.
        std::vector<Vector4> held;
    };
    struct Sampler {
        PropertyId id;
        bool isCube;
        bool declared;
        ShaderProperty::DefaultTexture fallback;
    };

    void ListUniforms(const ShaderSource& shader);
    Texture& TextureOf(const Sampler& sampler, const ValueSources& sources) const;
    Vector4 TexelSizeOf(PropertyId texture, const ValueSources& sources) const;
    static void Upload(const Uniform& uniform);

    unsigned m_Program = 0;
    int m_ObjectToWorld = -1;
    int m_Bones = -1;
    std::vector<Matrix4> m_HeldBones;
    std::vector<Uniform> m_Uniforms;
    std::vector<Sampler> m_Samplers;  // By texture unit.
};

}  // namespace noxa
