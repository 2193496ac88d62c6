#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/render_texture.h"
#include "engine/gfx/shading/material.h"

namespace noxa {

/// A texture as a command names it; which one that is, is settled when the command runs.
struct TargetId {
    enum class Kind : uint8_t { None, CameraTarget, Active, Temporary, Texture };

    /// Where the camera's picture ends up: its target texture, or the back buffer.
    static TargetId CameraTarget() { return TargetId(Kind::CameraTarget); }
    /// The colour target that is set at the time.
    static TargetId Active() { return TargetId(Kind::Active); }

    TargetId() = default;
    TargetId(PropertyId temporary) : kind(Kind::Temporary), name(temporary) {}
    TargetId(Texture& given) : kind(Kind::Texture), texture(given) {}

    bool operator==(const TargetId&) const = default;

    Kind kind = Kind::None;
    PropertyId name;
    Ref<Texture> texture;

private:
    explicit TargetId(Kind special) : kind(special) {}
};

/// Drawing steps that are recorded now and run by `RenderContext::Execute`. Blocks are copied as they are recorded;
/// materials are read when the step runs. A step whose target, mesh or material is gone by then does nothing.
class CommandBuffer {
public:
    /// Gives a buffer back to the pool, emptied.
    struct Return {
        void operator()(CommandBuffer* buffer) const;
    };
    using Pooled = std::unique_ptr<CommandBuffer, Return>;

    static Pooled Get(std::string_view name = {});

    const std::string& Name() const { return m_Name; }
    void Clear();

    /// Borrows a target, which is also the global texture of that name until it is released or the camera's stack
    /// is done. Releasing one that was not taken is harmless.
    void GetTemporary(PropertyId name, const TargetDescription& description, FilterMode filter = FilterMode::Bilinear);
    void ReleaseTemporary(PropertyId name);

    /// Without `depth`, the colour target's own depth buffer is used if it has one.
    void SetTarget(TargetId color, TargetId depth = {});
    /// Clearing the depth clears the stencil too.
    void ClearTarget(bool depth, bool color, Color background = Color::clear);

    /// Covers `destination`, which stays the target, with `source`. A material's pass (-1: each in turn) reads the
    /// source as "_MainTex" or "_SourceTex"; without a material it is a plain copy.
    void Blit(TargetId source, TargetId destination, Material* material = nullptr, int pass = -1);
    void DrawMesh(Mesh& mesh, const Matrix4& toWorld, Material& material, int subMesh = 0, int pass = -1,
                  const PropertyBlock* properties = nullptr);

    void SetGlobalTexture(PropertyId name, TargetId texture);
    void SetGlobalVector(PropertyId name, Vector4 value);

    /// Brackets steps under a name that graphics debuggers show.
    void BeginSample(PropertyId name);
    void EndSample();

private:
    friend class RenderContext;

    struct Borrow {
        PropertyId name;
        TargetDescription description;
        FilterMode filter;
    };
    struct GiveBack {
        PropertyId name;
    };
    struct Bind {
        TargetId color, depth;
    };
    struct Wipe {
        bool depth;
        std::optional<Color> color;
    };
    struct Copy {
        TargetId source, destination;
        Ref<Material> material;
        int pass;
    };
    struct Draw {
        Ref<Mesh> mesh;
        Matrix4 toWorld;
        Ref<Material> material;
        int subMesh, pass, block;
    };
    struct GlobalTexture {
        PropertyId name;
        TargetId texture;
    };
    struct GlobalVector {
        PropertyId name;
        Vector4 value;
    };
    struct Sample {
        PropertyId name;  // Empty ends the latest.
    };

    std::string m_Name;
    std::vector<std::variant<Borrow, GiveBack, Bind, Wipe, Copy, Draw, GlobalTexture, GlobalVector, Sample>> m_Commands;
    std::vector<PropertyBlock> m_Blocks;  // Those beyond m_BlockCount only keep their memory.
    size_t m_BlockCount = 0;
};

/// A sample for the length of a scope.
class [[nodiscard]] ProfilingScope {
public:
    ProfilingScope(CommandBuffer& commands, PropertyId name) : m_Commands(commands) { commands.BeginSample(name); }
    ~ProfilingScope() { m_Commands.EndSample(); }
    ProfilingScope(const ProfilingScope&) = delete;
    ProfilingScope& operator=(const ProfilingScope&) = delete;

private:
    CommandBuffer& m_Commands;
};

}  // namespace noxa
