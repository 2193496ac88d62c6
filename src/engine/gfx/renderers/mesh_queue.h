#pragma once

#include <span>

#include "engine/gfx/renderers/renderer.h"

namespace noxa {

struct MeshDrawOptions {
    int subMesh = 0;
    int layer = 0;
    const Camera* camera = nullptr;             ///< Null: every camera.
    const PropertyBlock* properties = nullptr;  ///< Copied by the call.
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    bool useProbes = true;  ///< Both the light probe and reflection probes.
};

/// Draws meshes without objects. They are culled, sorted and lit like renderers, by the cameras that are still to
/// draw in this frame, and then forgotten.
class MeshQueue {
public:
    static constexpr size_t kMaxInstances = 1023;

    static void Draw(Mesh& mesh, const Matrix4& toWorld, Material& material, const MeshDrawOptions& options = {});
    /// One draw call if the material allows it. Throws `Error` for more than `kMaxInstances`.
    static void DrawInstanced(Mesh& mesh, std::span<const Matrix4> toWorld, Material& material,
                              const MeshDrawOptions& options = {});

private:
    friend class RenderPipeline;
    friend class VisibleSet;

    struct Entry {
        Ref<Mesh> mesh;
        Ref<Material> material;
        MeshDrawOptions options;
        std::vector<Matrix4> toWorld;
        PropertyBlock properties;
        Bounds bounds;
        bool instanced = false;
    };
    struct Store;

    static Entry& Add(Mesh& mesh, std::span<const Matrix4> toWorld, Material& material, const MeshDrawOptions& options);
    static std::span<const std::unique_ptr<Entry>> Entries();
    /// Drops the draws that were for this camera alone; with null, all of them.
    static void Forget(const Camera* camera);
};

}  // namespace noxa
