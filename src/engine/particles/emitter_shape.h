#pragma once

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/math/random.h"

namespace noxa {

enum class ParticleShapeType { Sphere, Cone, Box, Circle, MeshRenderer, SkinnedMeshRenderer };
void Describe(TypeBuilder<ParticleShapeType>& type);

/// Where particles are born, and which way they set out. A cone and a box emit along z; a circle lies in x and y and
/// emits outwards; a mesh emits from its surface, along the normals. Disabled, it is a point that emits along z.
struct EmitterShape {
    static void Describe(TypeBuilder<EmitterShape>& type);

    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;  ///< Between a cone's side and its axis.
    Vector3 size{1};   ///< Of a box.
    Ref<MeshRenderer> meshRenderer;
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
};

/// Picks births from a shape. It remembers the areas of a mesh's triangles, so that its surface is covered evenly.
class ShapeSampler {
public:
    /// In world space. The direction is as long as the emitter's scale makes a unit.
    struct Birth {
        Vector3 position;
        Vector3 direction;
    };

    /// Looks at the shape and its emitter as they stand; call it before each run of `Next`.
    void Aim(const EmitterShape& shape, const Transform& emitter);
    Birth Next(Random& random) const;

private:
    void AimAtMesh(const Mesh* rest, const Mesh* posed, const Transform& holder);
    Birth OnMesh(Random& random) const;
    Birth InShape(Random& random) const;

    const EmitterShape* m_Shape = nullptr;
    const MeshData* m_Mesh = nullptr;
    Matrix4 m_ToWorld;
    float m_Scale = 1;

    std::pair<int32_t, uint32_t> m_Measured;  // A mesh's id and revision.
    std::vector<float> m_AreaUpTo;            // Each triangle's, with those before it.
};

/// The one factor by which a transform scales what has no direction, such as a particle's size.
float UniformScale(const Transform& transform);

}  // namespace noxa
