#pragma once

#include "engine/gfx/renderers/canvas_queue.h"
#include "engine/gfx/renderers/renderer.h"

namespace noxa {

/// One sub-mesh with one material. Its pointers are good until the end of the frame.
struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    const PropertyBlock* properties = nullptr;
    int subMesh = 0;
    Matrix4 toWorld;
    std::span<const Matrix4> instances;  ///< If there are any, they take the place of `toWorld`.
    std::span<const Matrix4> bones;      ///< Those of `Renderer::Geometry`, for the device to bend the mesh with.
    Renderer* bentBy = nullptr;          ///< The renderer that gave `bones`.
    /// For instances, a row of texels each: `instanceBones` bones of four texels, then the values that the shader
    /// takes from each instance. `InstanceRuns` makes them.
    std::span<const Vector4> instanceData;
    int instanceBones = 0;

    Bounds bounds;
    /// Of a draw that stands for several items, a joined group or a run of instances: its first member, whose lighting
    /// all of them were found to share. A box around them all may meet other lights than any of them does.
    const DrawItem* litAs = nullptr;
    /// Its sorting layer, sorting order and queue, in the order that they give.
    uint64_t band = 0;
    int layer = 0;
    const Renderer* lightmapped = nullptr;
    const CanvasBatch* canvas = nullptr;
    /// Non-zero while its level of detail crossfades: the share of pixels that it keeps, negated for the level that
    /// comes in, which takes the others.
    float lodFade = 0;
    bool surplus = false;     ///< It draws a sub-mesh again, after the material that is meant for that.
    bool queued = false;      ///< A queued mesh, which is drawn as its caller asked: instanced or alone.
    bool occludable = false;  ///< Left out if the camera culls occluded objects and others hide it.
    bool receivesShadows = false;
    bool usesLightProbes = false;  ///< Lit by the scene's ambient probe; otherwise by its flat ambient colour.
    bool usesReflectionProbes = false;
    bool castsFromBothSides = false;
};

/// Asks for the memory of an object that a loop is about to visit, some steps ahead. Objects that a frame visits in
/// turn lie scattered, and waiting for each of them costs more than the work on it. A loop whose steps call the
/// driver, which sweeps the caches, asks for what it needs next and no further.
template <class T>
void PrefetchAhead(std::span<T* const> objects, size_t index, size_t bytes = sizeof(std::remove_pointer_t<T*>),
                   size_t ahead = 4) {
    constexpr size_t kLine = 64;
    if (index + ahead >= objects.size()) return;
    const auto* bytesOf = reinterpret_cast<const char*>(objects[index + ahead]);
    for (size_t offset = 0; offset < bytes; offset += kLine) __builtin_prefetch(bytesOf + offset);
}

/// What the engine adds to one draw. Its values count after the item's own block and before the material.
struct DrawExtras {
    void Clear() {
        if (!values.IsEmpty()) values.Clear();
        keywords.Clear();
        stencil.reset();
        writesColor = testsDepth = cullsFaces = true;
    }

    PropertyBlock values;
    KeywordSet keywords;
    std::optional<StencilState> stencil;
    /// Each can only take away from what the shader asks for.
    bool writesColor = true;
    bool testsDepth = true;
    bool cullsFaces = true;
};

}  // namespace noxa
