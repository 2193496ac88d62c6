/*
 * Picks random birth positions and directions for particles, from a simple shape or from a mesh's
 * surface. Aim has to come first: it stores the shape, the matrix and the scale, and measures a
 * mesh's triangles if they are new. Next then draws a birth in local space and carries it to world
 * space. Shape and mesh data are held by plain pointer, so both must outlive the calls to Next.
 */
#include "engine/particles/emitter_shape.h"

#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

std::array<Vector3, 3> Triangle(const MeshData& mesh, size_t index) {
    const auto corner = [&](size_t i) { return mesh.positions.at(mesh.indices[index * 3 + i]); };
    return {corner(0), corner(1), corner(2)};
}

Vector3 OnUnitCircle(Random& random) {
    const float angle = random.Next() * 2 * kPi;
    return {std::cos(angle), std::sin(angle), 0};
}

}  // namespace

void Describe(TypeBuilder<ParticleShapeType>& type) {
    using Shape = ParticleShapeType;
    type.Constant("Sphere", Shape::Sphere).Constant("Cone", Shape::Cone).Constant("Box", Shape::Box);
    type.Constant("Circle", Shape::Circle).Constant("MeshRenderer", Shape::MeshRenderer);
    type.Constant("SkinnedMeshRenderer", Shape::SkinnedMeshRenderer);
}

void EmitterShape::Describe(TypeBuilder<EmitterShape>& type) {
    type.Field("enabled", &EmitterShape::enabled, Stored | Scripted)
        .Field("shapeType", &EmitterShape::shapeType, Stored | Scripted)
        .Field("radius", &EmitterShape::radius, Stored | Scripted)
        .Field("angle", &EmitterShape::angle, Stored | Scripted)
        .Field("size", &EmitterShape::size, Stored | Scripted)
        .Field("meshRenderer", &EmitterShape::meshRenderer, Stored | Scripted)
        .Field("skinnedMeshRenderer", &EmitterShape::skinnedMeshRenderer, Stored | Scripted);
}

float UniformScale(const Transform& transform) {
    // Taken without sign, so mirroring does not matter: a scale of (1, -3, 2) gives 3.
    const Vector3 scale = glm::abs(transform.LossyScale());
    return std::max({scale.x, scale.y, scale.z});
}

void ShapeSampler::Aim(const EmitterShape& shape, const Transform& emitter) {
    m_Shape = &shape;
    // Cleared first, so a mesh shape without a usable mesh falls back to InShape, whose default
    // case emits from a point along z.
    m_Mesh = nullptr;
    m_ToWorld = emitter.LocalToWorld();
    m_Scale = UniformScale(emitter);
    if (!shape.enabled) return;

    if (shape.shapeType == ParticleShapeType::MeshRenderer && shape.meshRenderer) {
        if (const auto* filter = shape.meshRenderer->Owner().GetComponent<MeshFilter>()) {
            AimAtMesh(filter->sharedMesh.Get(), filter->sharedMesh.Get(), filter->GetTransform());
        }
    } else if (shape.shapeType == ParticleShapeType::SkinnedMeshRenderer && shape.skinnedMeshRenderer) {
        SkinnedMeshRenderer& skin = *shape.skinnedMeshRenderer;
        AimAtMesh(skin.sharedMesh.Get(), skin.PosedMesh(), skin.GetTransform());
    }
}

void ShapeSampler::AimAtMesh(const Mesh* rest, const Mesh* posed, const Transform& holder) {
    // OnMesh reads the last running area, so a mesh without a whole triangle must not get past
    // here.
    if (!rest || rest->Data().indices.size() < 3) return;
    // Areas come from the rest mesh and are measured again only when its id or revision changes,
    // not for each pose. The posed mesh must keep the same triangle order, since the index picked
    // by area is used on it.
    if (const std::pair stamp(rest->InstanceId(), rest->Revision()); stamp != m_Measured) {
        m_AreaUpTo.clear();
        float total = 0;
        for (size_t i = 0; i < rest->Data().indices.size() / 3; ++i) {
            const auto [a, b, c] = Triangle(rest->Data(), i);
            // The cross product's length is twice the area, which does no harm because only the
            // proportions count.
            m_AreaUpTo.push_back(total += glm::length(glm::cross(b - a, c - a)));
        }
        m_Measured = stamp;
    }
    m_Mesh = &posed->Data();
    // Positions now follow the mesh's holder, while m_Scale stays the emitter's.
    m_ToWorld = holder.LocalToWorld();
}

ShapeSampler::Birth ShapeSampler::Next(Random& random) const {
    const Birth local = m_Mesh ? OnMesh(random) : InShape(random);
    // Normalizing first makes the length exactly m_Scale, however unevenly the matrix stretches
    // the direction.
    return {TransformPoint(m_ToWorld, local.position),
            Normalized(TransformVector(m_ToWorld, local.direction)) * m_Scale};
}

ShapeSampler::Birth ShapeSampler::OnMesh(Random& random) const {
    // With running sums of 2 and 8, a draw of 0.5 looks for 4 and picks the second triangle, which
    // owns three quarters of the range.
    const size_t picked = std::ranges::lower_bound(m_AreaUpTo, random.Next() * m_AreaUpTo.back()) - m_AreaUpTo.begin();
    const auto [a, b, c] = Triangle(*m_Mesh, std::min(picked, m_AreaUpTo.size() - 1));
    // The square root evens out the spread, as the triangle widens away from corner a: only a
    // quarter of its area lies in the first half of the way.
    const float along = std::sqrt(random.Next());
    const Vector3 normal = glm::cross(b - a, c - a);
    // The floor keeps a triangle without area from dividing by zero; its normal stays zero.
    return {Lerp(a, Lerp(b, c, random.Next()), along), normal / std::max(glm::length(normal), 1e-20f)};
}

ShapeSampler::Birth ShapeSampler::InShape(Random& random) const {
    if (!m_Shape->enabled) return {{}, kForward};
    switch (m_Shape->shapeType) {
        case ParticleShapeType::Sphere: {
            const Vector3 outwards = random.OnUnitSphere();
            // The cube root fills the ball evenly, since half the radius encloses only an eighth
            // of the volume.
            return {outwards * m_Shape->radius * std::cbrt(random.Next()), outwards};
        }
        case ParticleShapeType::Cone: {
            const Vector3 outwards = OnUnitCircle(random);
            // One draw sets both place and tilt, so the centre emits straight ahead and the rim at
            // the full angle. With an angle of 25, a draw of 0.25 gives half the radius and 12.5
            // degrees.
            const float offCentre = std::sqrt(random.Next());
            const float tilt = m_Shape->angle * kDegToRad * offCentre;
            return {outwards * m_Shape->radius * offCentre, outwards * std::sin(tilt) + kForward * std::cos(tilt)};
        }
        case ParticleShapeType::Box:
            // Subtracting a half centres the box: a size of 2 spans -1 to 1.
            return {(Vector3{random.Next(), random.Next(), random.Next()} - 0.5f) * m_Shape->size, kForward};
        case ParticleShapeType::Circle: {
            const Vector3 outwards = OnUnitCircle(random);
            // Births lie on the rim only, not across the disc.
            return {outwards * m_Shape->radius, outwards};
        }
        default: return {{}, kForward};
    }
}

}  // namespace noxa
