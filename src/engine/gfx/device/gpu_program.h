#pragma once

#include <array>

#include "engine/gfx/device/uniform_blocks.h"
#include "engine/gfx/shading/shader_source.h"

namespace noxa {

/// The places where a draw's values are looked for, in that order.
class ValueSources {
public:
    static constexpr size_t kCount = 5;
    /// The first blocks are those that change from draw to draw; the others (the material, the shader's defaults and
    /// the globals) are shared by many draws.
    static constexpr size_t kPerDraw = 2;

    explicit ValueSources(std::array<const PropertyBlock*, kCount> blocks) : m_Blocks(blocks) {}

    /// Empty if no block from `first` on has it.
    std::span<const Vector4> Numbers(PropertyId id, size_t first = 0) const;
    /// A texture that the shader declares as a property is never a global one.
    Texture* FindTexture(PropertyId id, bool declared, size_t first = 0) const;
    std::array<uint64_t, kCount> Revisions() const;
    const PropertyBlock* Block(size_t index) const { return m_Blocks[index]; }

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
    /// Works out what the device must be told for a draw with these values, and tells it nothing yet: `Send` does,
    /// before the draw. Only the values and textures that differ from the last ones reach the device. What a material
    /// and its shader's defaults give is looked up again only when one of their revisions changes, what the globals
    /// give when theirs does; the draw's own blocks are looked through each time. The members of uniform blocks come
    /// from the globals through `blocks`, unless the draw's blocks or the material give them.
    void SetValues(const ValueSources& sources, UniformBlocks& blocks);
    /// What the latest `SetValues` left to tell the device, all of it calls into the driver: to be made inside a
    /// `DriverTime`, with the program in use, before anything else binds a texture.
    void Send(UniformBlocks& blocks);
    /// These need the program in use.
    void SetObjectToWorld(const Matrix4& matrix) const;
    /// At most `shader_ids::kMostBones`. Whether they differ from the last ones, which `UploadBones` then sends.
    bool HoldBones(std::span<const Matrix4> bones);
    void UploadBones() const;
    /// For an instanced draw: how many bones lead each row of the instance data at `kInstanceDataUnit`.
    void SetInstanceBones(int bones) const;

    /// The texture unit of the instance data, which no other sampler takes.
    static constexpr int kInstanceDataUnit = 30;

    /// Starts a run of draws, within which no texture changes or is freed: a texture that a program has brought up
    /// to date once in the run is taken as it is by its next draws. Runs may lie one inside another.
    static void BeginRun() {
        ++s_Run;
        ++s_OpenRuns;
    }
    static void EndRun() { --s_OpenRuns; }
    /// For a texture that is freed on the device: within a run of draws that breaks the rule above, which it reports,
    /// and the draws that follow bind their textures afresh.
    static void CheckTextureFreed();

private:
    struct Uniform {
        PropertyId id;
        int location;
        unsigned type;
        Vector4 fallback;
        PropertyId sizeOf;  // For "<texture>_TexelSize": the texture.
        uint32_t first;     // Among the held values.
        uint32_t count;
        int block;  // Among the program's blocks, for a member of one; else -1.
        BlockMember member;
    };
    struct Block {
        unsigned binding;
        std::vector<std::byte> own;  // Empty unless this draw gives some of its members.
    };
    struct Sampler {
        PropertyId id;
        bool isCube;
        bool declared;
        ShaderProperty::DefaultTexture fallback;
    };
    /// Which uniform (from 0 on) or sampler (from -1 down) reads a value.
    struct Reader {
        PropertyId id;
        int index;
    };
    /// What some blocks give this program, as of their revisions: the values laid out as the held ones, and for
    /// each uniform, then each unit, whether they give it at all.
    struct Fed {
        std::array<const PropertyBlock*, 2> blocks{};
        std::array<uint64_t, 2> revisions{};
        std::vector<Vector4> values;
        std::vector<uint8_t> given;
        std::vector<Ref<Texture>> textures;  // By unit.
    };

    void ListUniforms(const ShaderSource& shader, UniformBlocks& blocks);
    /// Declares the program's uniform blocks to the device, and lays their members out as it finds them.
    void ListBlocks(UniformBlocks& blocks);
    /// A member of a uniform block that the draw's blocks or the material give for this draw alone.
    void Deviate(const Uniform& uniform, std::span<const Vector4> given, const UniformBlocks& blocks);
    Texture& TextureOf(const Sampler& sampler, Texture* given) const;
    Vector4 TexelSizeOf(PropertyId texture, const ValueSources& sources) const;
    /// What the material and the shader's defaults give, one record for each pair that draws.
    const Fed& MaterialFed(const ValueSources& sources);
    /// What the globals give, for what the material and the defaults leave to them.
    const Fed& GlobalsFed(const ValueSources& sources);
    /// Looks through the blocks, the first that gives a value deciding it. The material's blocks decide every sampler
    /// that the shader declares, with nothing if they have no texture for it; the globals never do.
    void Feed(Fed& fed, std::span<const PropertyBlock* const> blocks, bool ofMaterial) const;
    /// The values and textures of the draw's own blocks, which take the place of the others.
    void FindOverrides(const ValueSources& sources);
    /// Takes the units for the draw's textures, and lists those that the device must be told of.
    void BindTextures(const Fed& material, const Fed& globals);
    /// Keeps the values, and marks the uniform for `Send` when they differ from those that the device has.
    void Hold(int index, std::span<const Vector4> given, Vector4 fallback);
    void Upload(const Uniform& uniform) const;

    static inline uint64_t s_Run = 1;  // A program that has not drawn yet is in none.
    static inline int s_OpenRuns = 0;

    unsigned m_Program = 0;
    int m_ObjectToWorld = -1;
    int m_Bones = -1;
    int m_InstanceBones = -1;
    std::vector<Matrix4> m_HeldBones;
    std::vector<Uniform> m_Uniforms;
    std::vector<Vector4> m_Held;      // What the device has, for each uniform from its `first` on.
    std::vector<Sampler> m_Samplers;  // By texture unit.
    std::vector<Reader> m_Readers;    // In the order of their ids.

    std::vector<Fed> m_Materials;  // The latest used last.
    Fed m_Globals;
    std::vector<std::span<const Vector4>> m_Overrides;  // By uniform; empty where the draw's blocks give nothing.
    std::vector<Texture*> m_TextureOverrides;           // By unit.
    std::vector<int> m_Overridden;                      // The uniforms and units (from -1 down) set in those.
    std::vector<Texture*> m_Bound;                      // By unit, in the last draw.
    std::vector<Texture*> m_Given;                      // By unit: what the last draw was given, before the fallbacks.
    std::vector<GpuTexture*> m_BoundOnDevice;           // By unit, as the last draw brought them up to date.
    std::vector<int> m_ToBind;                          // The units that `Send` binds `m_BoundOnDevice` to.
    uint64_t m_BoundRun = 0;                            // The run of draws of the last draw.
    std::vector<int> m_ToUpload;                        // The uniforms whose held values the device does not have yet.
    std::vector<Block> m_Blocks;
    size_t m_PlainCount = 0;  // The uniforms that are no members of blocks, which come first.
};

}  // namespace noxa
