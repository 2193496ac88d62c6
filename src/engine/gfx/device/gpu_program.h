#pragma once

#include <array>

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
    /// before the draw. Only the values and textures that differ from the last ones reach the device. What the shared
    /// blocks give is looked up once for each combination of their revisions, and kept for the next draws with it
    /// until one of its textures is destroyed.
    void SetValues(const ValueSources& sources);
    /// What the latest `SetValues` left to tell the device, all of it calls into the driver: to be made inside a
    /// `DriverTime`, with the program in use, before anything else binds a texture.
    void Send();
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
    /// What the shared blocks give this program, for one combination of their revisions. Same revisions, same
    /// content, but for textures that have been destroyed since, which are looked for again. There is one for each
    /// material and shader defaults: when only the globals have changed, what they changed is put right in it.
    struct Shared {
        std::array<const PropertyBlock*, ValueSources::kCount - ValueSources::kPerDraw> blocks;
        std::array<uint64_t, ValueSources::kCount - ValueSources::kPerDraw> revisions;
        uint64_t serial;
        std::vector<Vector4> values;         // Laid out as the held ones, fallbacks included.
        std::vector<Ref<Texture>> textures;  // By unit; empty where none is given.
        std::vector<Texture*> texturesNow;   // What they point to, while `texturesGone` says that all are whole.
        std::vector<uint32_t> texelSizes;    // The "_TexelSize" uniforms that they leave to the textures.
        std::vector<uint8_t> fromMaterial;   // By uniform, then by unit: whether the material or defaults gave it.
        uint64_t texturesGone = 0;           // `Texture::DisposedCount()` when its textures were last seen whole.
    };
    /// A value of the per-draw blocks that takes the place of the shared one.
    struct Override {
        int index;
        std::span<const Vector4> values;
    };

    void ListUniforms(const ShaderSource& shader);
    /// False for most of the values that the program does not read, without looking for them.
    bool MayRead(PropertyId id) const {
        const auto bit = static_cast<unsigned>(id.Number()) % (64 * m_ReadFilter.size());
        return (m_ReadFilter[bit / 64] >> bit % 64 & 1) != 0;
    }
    Texture& TextureOf(const Sampler& sampler, Texture* given) const;
    Vector4 TexelSizeOf(PropertyId texture, const ValueSources& sources) const;
    const Shared& SharedOf(const ValueSources& sources);
    void Resolve(Shared& shared, const ValueSources& sources) const;
    /// Takes in what the globals changed, for what the material and the defaults leave to them.
    void FollowGlobals(Shared& shared, const PropertyBlock& globals, std::span<const PropertyId> changed);
    void FindOverrides(const ValueSources& sources);
    /// Takes the units for the draw's textures, and lists those that the device must be told of.
    void BindTextures(const Shared& shared);
    /// Keeps the values, and marks the uniform for `UploadHeld` when they differ from those that the device has.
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
    std::vector<Vector4> m_Held;             // What the device has, for each uniform from its `first` on.
    std::vector<Sampler> m_Samplers;         // By texture unit.
    std::vector<Reader> m_Readers;           // In the order of their ids.
    std::array<uint64_t, 4> m_ReadFilter{};  // A bit for each reader's id, folded.
    std::vector<uint64_t> m_FollowedAt;      // By reader: the latest `FollowGlobals` that took in its value.
    uint64_t m_FollowStamp = 0;

    std::vector<Shared> m_Shared;  // The first `m_LiveShared` are kept; the others are room for more.
    // The material and defaults of each of `m_Shared`, close together, for the walk that looks for one of them.
    std::vector<std::array<const PropertyBlock*, 2>> m_SharedKeys;
    size_t m_LiveShared = 0;
    size_t m_LastShared = 0;
    uint64_t m_HeldSerial = 0;  // Of the shared values that the held ones were made from, besides overrides.
    std::vector<Override> m_Overrides;
    std::vector<std::pair<int, Texture*>> m_TextureOverrides;  // By unit.
    std::vector<int> m_HeldOverrides;          // The uniforms that the last draw took from its own blocks.
    std::vector<Texture*> m_Bound;             // By unit, in the last draw.
    std::vector<Texture*> m_Given;             // By unit: what the last draw was given, before the fallbacks.
    std::vector<GpuTexture*> m_BoundOnDevice;  // By unit, as the last draw brought them up to date.
    std::vector<int> m_ToBind;                 // The units that `Send` binds `m_BoundOnDevice` to.
    uint64_t m_BoundRun = 0;                   // The run of draws of the last draw.
    std::array<uint64_t, ValueSources::kCount> m_LastRevisions{};  // Of the blocks of the last draw.
    std::vector<int> m_ToUpload;    // The uniforms whose held values the device does not have yet.
    std::vector<uint8_t> m_Marked;  // By uniform: not to be taken from the shared values. All false between draws.
};

}  // namespace noxa
