/*
 * Builds the vertices of five basic shapes in code and hands out one shared mesh for each, made
 * when it is first asked for and then kept in a service. `Build` chooses between round and square
 * surfaces. Both append a grid of vertices through `AddVertex` and must then call `JoinGrid`,
 * which makes triangles of the newest vertices. Objects made by `CreatePrimitive` refer to the
 * shared mesh, so a change to that mesh shows in each of them.
 */
#include "engine/gfx/resources/primitives.h"

#include "engine/core/service.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

// In the order of `Primitive`, because indices and enum values are cast into each other. The
// length also sets the size of the mesh cache and the bound that `PrimitiveMesh` checks.
constexpr std::array<const char*, 5> kNames{"Sphere", "Capsule", "Cube", "Plane", "Quad"};

// Adds to all four arrays at once, so that they stay equally long. With a tangent w of -1,
// cross(normal, tangent) * w points the way v grows: for the quad, normal -z and tangent +x give
// +y.
void AddVertex(MeshData& mesh, Vector3 position, Vector3 normal, Vector3 tangent, Vector2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.tangents.emplace_back(tangent, -1);
    mesh.uvs[0].emplace_back(uv, 0, 0);
}

/// Joins the last (columns + 1) by (rows + 1) vertices, which run rightwards and then upwards as seen from the front.
void JoinGrid(MeshData& mesh, uint32_t columns, uint32_t rows) {
    // Counted back from the end, so that one mesh can hold several grids. For the second face of a
    // cube, 8 vertices less 2 * 2 makes 4 the first.
    const auto first = static_cast<uint32_t>(mesh.positions.size() - (columns + 1) * (rows + 1));
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            const uint32_t low = first + row * (columns + 1) + column, high = low + columns + 1;
            // Two triangles, clockwise as seen from the front. A single cell gives 0, 2, 3 and 3,
            // 1, 0.
            mesh.indices.insert(mesh.indices.end(), {low, high, high + 1, high + 1, low + 1, low});
        }
    }
}

void AddSquare(MeshData& mesh, Vector3 center, Vector3 normal, Vector3 up, float size, int cells) {
    // Has length 1 only if `normal` and `up` are perpendicular unit vectors; parallel ones would
    // flatten the square to nothing.
    const Vector3 right = glm::cross(normal, up);
    for (int row = 0; row <= cells; ++row) {
        for (int column = 0; column <= cells; ++column) {
            const Vector2 uv = Vector2(column, row) / float(cells);
            AddVertex(mesh, center + (right * (uv.x - 0.5f) + up * (uv.y - 0.5f)) * size, normal, right, uv);
        }
    }
    JoinGrid(mesh, cells, cells);
}

/// Two half spheres, `gap` apart.
void AddRound(MeshData& mesh, float gap) {
    constexpr int kSegments = 24, kRingsEachHalf = 8;
    // The equator comes twice, as rings 8 and 9, both at latitude 0. The band between them is the
    // straight wall of a capsule and has no area in a sphere.
    for (int ring = 0; ring <= kRingsEachHalf * 2 + 1; ++ring) {
        const bool upper = ring > kRingsEachHalf;
        const float latitude = (float(ring - upper) / kRingsEachHalf - 1) * kPi / 2;
        // The last segment repeats the place of the first with u = 1 instead of 0, so that a
        // texture does not run backwards across the seam.
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float u = float(segment) / kSegments, sine = std::sin(u * 2 * kPi), cosine = std::cos(u * 2 * kPi);
            const Vector3 normal(cosine * std::cos(latitude), std::sin(latitude), sine * std::cos(latitude));
            // Follows the height along the shape: with a gap of 1 the lower cap takes 0 to 0.25,
            // the wall runs to 0.75 and the upper cap to 1.
            const float v = (latitude / kPi + 0.5f + (upper ? gap : 0)) / (1 + gap);
            AddVertex(mesh, (normal + kUp * (upper ? gap : -gap)) * 0.5f, normal, {-sine, 0, cosine}, {u, v});
        }
    }
    JoinGrid(mesh, kSegments, kRingsEachHalf * 2 + 1);
}

MeshData Build(Primitive shape) {
    MeshData mesh;
    switch (shape) {
        case Primitive::Sphere: AddRound(mesh, 0); break;
        case Primitive::Capsule: AddRound(mesh, 1); break;
        case Primitive::Plane: AddSquare(mesh, {}, kUp, kForward, 10, 10); break;
        case Primitive::Quad: AddSquare(mesh, {}, -kForward, kUp, 1, 1); break;
        case Primitive::Cube:
            for (const Vector3& normal : {kRight, -kRight, kUp, -kUp, kForward, -kForward}) {
                // Each face has four vertices of its own, 24 in all, which keeps the edges hard.
                // The top and bottom need another `up`, since theirs would be parallel to the
                // normal.
                AddSquare(mesh, normal * 0.5f, normal, normal.y == 0 ? kUp : kForward, 1, 1);
            }
            break;
    }
    return mesh;
}

// A slot is empty until its shape is first used, and again once its mesh is destroyed.
struct PrimitiveMeshes {
    std::array<Ref<Mesh>, kNames.size()> meshes;
};

}  // namespace

void Describe(TypeBuilder<Primitive>& type) {
    for (size_t index = 0; index < kNames.size(); ++index) type.Constant(kNames[index], static_cast<Primitive>(index));
}

Mesh& PrimitiveMesh(Primitive shape) {
    const auto index = static_cast<size_t>(shape);
    // A negative value becomes a huge one in the cast, so this one test covers both ends.
    if (index >= kNames.size()) throw Error("There is no such primitive shape");
    Ref<Mesh>& mesh = Service<PrimitiveMeshes>().meshes[index];
    if (!mesh) {
        mesh = Create<Mesh>(Build(shape));
        mesh->SetName(kNames[index]);
    }
    return *mesh;
}

SceneObject& CreatePrimitive(Primitive shape) {
    // Comes before the object is made, so that an unknown shape throws without leaving an empty
    // object behind.
    Mesh& mesh = PrimitiveMesh(shape);
    SceneObject& object = SceneObject::Create(mesh.Name());
    object.AddComponent<MeshFilter>().sharedMesh = mesh;
    object.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Default());
    return object;
}

}  // namespace noxa
