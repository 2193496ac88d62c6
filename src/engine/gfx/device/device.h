#pragma once

#include <optional>

#include "engine/gfx/device/gpu_mesh.h"
#include "engine/gfx/device/gpu_program.h"
#include "engine/gfx/device/gpu_texture.h"

namespace noxa {

/// The current graphics context, and what has been set in it, so that a draw sets only what differs.
///
/// Each call into the driver costs more than the call: the software renderer sweeps the caches. So the state and the
/// program that a draw is given are only noted, and the draw tells the device all of it in one stay in the driver.
class Device {
public:
    /// Null while no screen is open.
    static Device* Current() { return s_Current; }

    /// A context must be current.
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    std::string Name() const;
    std::string Version() const;
    bool HasExtension(std::string_view name) const;

    void SetTarget(RenderTexture& color, RenderTexture& depth, Rect viewport);
    /// The whole target.
    void Clear(bool depth, std::optional<Color> color);

    /// Starts a run of draws, within which no texture, mesh or shader may change or be freed, until `EndDraws`.
    void BeginDraws();
    void EndDraws();
    /// These three hold for the draws that follow.
    void SetState(const RenderState& state, bool mirrored);
    /// The state as it is, with the front of triangles as given.
    void SetMirrored(bool mirrored);
    void SetProgram(GpuProgram& program, const ValueSources& values);
    /// With `bones`, the program bends the mesh by them.
    void Draw(const GpuMesh& mesh, SubMesh part, const Matrix4& toWorld, std::span<const Matrix4> bones = {});
    /// Instances beyond the end of `lightmapTilings` get its last one. `instanceData` holds a row of texels for each
    /// instance, `bones` of them first, for the program to read.
    void DrawInstances(const GpuMesh& mesh, SubMesh part, std::span<const Matrix4> toWorld,
                       std::span<const Vector4> lightmapTilings, std::span<const Vector4> instanceData = {},
                       int bones = 0);

    /// Opens a group that graphics debuggers show; the empty name closes the latest.
    void Mark(const std::string& name);
    /// The buffers of the uniform blocks that programs declare.
    UniformBlocks& Blocks() { return m_Blocks; }
    /// Hands the frame's work over.
    void Flush();

private:
    static inline Device* s_Current = nullptr;

    /// What differs from `previous`, or everything.
    void Apply(const RenderState& state, const RenderState* previous = nullptr);
    /// Tells the device the state and the front of triangles that have been set since it was last told. Calls into
    /// the driver only, for inside a `DriverTime`.
    void SendState();
    /// And the program with what it was set to.
    void SendStateAndProgram();

    std::string m_Extensions;
    UniformBlocks m_Blocks;
    RenderState m_State;  // What the context has.
    bool m_Mirrored = false;
    RenderState m_Wanted;  // What the next draw needs, where `m_StateDiffers`.
    bool m_StateDiffers = false;
    bool m_WantedMirrored = false;
    GpuProgram* m_Program = nullptr;  // What the next draw uses, which the context has unless `m_UsePending`.
    bool m_UsePending = false;
    std::array<uint64_t, ValueSources::kCount> m_Revisions{};
    const GpuMesh* m_Mesh = nullptr;
    unsigned m_InstanceBuffer = 0;
    unsigned m_InstanceData = 0;  // A float texture, filled again for each draw that has rows.
    bool m_CanMark = false;
    int m_OpenMarks = 0;
};

}  // namespace noxa
