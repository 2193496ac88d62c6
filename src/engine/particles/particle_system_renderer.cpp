/*
 * Turns the living particles into one mesh for a given camera. Build adds a square for each
 * drawable particle, then ribbons for their trails if these are enabled and have a material, and
 * splits the indices into two submeshes in the order of the materials. Particles are stored in the
 * simulation space, so positions go through SimulationToWorld, while sizes are scaled by the
 * object.
 */
#include "engine/particles/particle_system_renderer.h"

#include "engine/core/pool.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/shading/material.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

constexpr size_t kTrailSlot = 1;

// Points into the system's own list, so it must not outlive the building of the mesh.
struct Placed {
    const Particle* particle;
    Vector3 position;
    float depth;
};

void AddSquares(MeshData& mesh, const ParticleSystem& system, const Camera& camera) {
    const Matrix4 toWorld = system.SimulationToWorld(), view = camera.CameraToWorld();
    // Right and up are normalised so that a scaled camera does not resize the squares. Back serves
    // only for ordering, where its length does not matter.
    const Vector3 right = Normalized(Vector3(view[0])), up = Normalized(Vector3(view[1])), back(view[2]);
    const float scale = UniformScale(system.GetTransform());

    ScratchList<Placed> order;
    for (const Particle& particle : system.Particles()) {
        const Vector3 position = TransformPoint(toWorld, particle.position);
        // A NaN depth would break the ordering that the sort relies on, so particles without a
        // finite depth are left out.
        if (const float depth = glm::dot(position, back); std::isfinite(depth)) {
            order.push_back({&particle, position, depth});
        }
    }
    // Depth grows towards the viewer, so ascending order puts the farthest first. Equal depths
    // fall back to the place in the list, which keeps their order from flickering.
    std::ranges::sort(order, {}, [](const Placed& each) { return std::pair(each.depth, each.particle); });

    for (const auto& [particle, position, depth] : order) {
        const float size = system.CurrentSize(*particle) * scale, angle = particle->rotation * kDegToRad;
        // Positive angles turn clockwise: at 90 degrees, across points down and along points
        // right.
        const Vector3 across = (right * std::cos(angle) - up * std::sin(angle)) * size;
        const Vector3 along = (up * std::cos(angle) + right * std::sin(angle)) * size;
        const Color32 color = Color32::From(system.CurrentColor(*particle));

        // The index of the first corner is the vertex count before the four corners are added, so
        // this must precede the loop.
        mesh.AddQuadIndices(static_cast<uint32_t>(mesh.positions.size()));
        for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
            mesh.positions.push_back(position + across * (corner.x - 0.5f) + along * (corner.y - 0.5f));
            mesh.colors.push_back(color);
            mesh.uvs[0].emplace_back(corner, 0, 0);
        }
    }
}

void AddTrails(MeshData& mesh, const ParticleSystem& system, const Camera& camera) {
    const Matrix4 toWorld = system.SimulationToWorld();
    const float scale = UniformScale(system.GetTransform());
    for (const Particle& particle : system.Particles()) {
        const RibbonPoint head{particle.position, system.CurrentSize(particle) * scale, system.CurrentColor(particle)};
        particle.trail.Draw(mesh, camera, system.trails, head, toWorld);
    }
}

}  // namespace

void ParticleSystemRenderer::Describe(TypeBuilder<ParticleSystemRenderer>& type) {
    type.Property("trailMaterial", &ParticleSystemRenderer::TrailMaterial, &ParticleSystemRenderer::SetTrailMaterial,
                  Scripted);
}

Material* ParticleSystemRenderer::TrailMaterial() const {
    return SharedMaterials().size() > kTrailSlot ? SharedMaterials()[kTrailSlot].Get() : nullptr;
}

void ParticleSystemRenderer::SetTrailMaterial(Ref<Material> material) {
    auto materials = SharedMaterials();
    // Grows the list to two slots if needed but never shrinks it, so the other materials are kept.
    materials.resize(std::max(materials.size(), kTrailSlot + 1));
    materials[kTrailSlot] = std::move(material);
    SetSharedMaterials(std::move(materials));
}

Bounds ParticleSystemRenderer::WorldBounds() const {
    const auto* system = Owner().GetComponent<ParticleSystem>();
    if (!system || system->Particles().empty()) return {GetTransform().Position(), {}};

    // Starting from a particle rather than the origin keeps the box from stretching to a place
    // where nothing is.
    Bounds bounds{system->Particles()[0].position, {}};
    float largest = 0;
    for (const Particle& particle : system->Particles()) {
        bounds.Encapsulate(particle.position);
        particle.trail.Encapsulate(bounds);
        largest = std::max(largest, std::abs(system->CurrentSize(particle)));
    }
    bounds = bounds.Transformed(system->SimulationToWorld());
    // Sizes are in world scale, so they are added after the transform. The full size is ample for
    // a turned square: with size 2, a corner lies about 1.41 from the centre.
    bounds.extents += largest * UniformScale(GetTransform());
    return bounds;
}

void ParticleSystemRenderer::Build(MeshData& mesh, const Camera& camera) {
    const auto* system = Owner().GetComponent<ParticleSystem>();
    if (!system) return;
    AddSquares(mesh, *system, camera);
    const auto squares = static_cast<uint32_t>(mesh.indices.size());
    if (system->trails.enabled && TrailMaterial()) AddTrails(mesh, *system, camera);
    // Each pair is a start and a count. If the squares end at index 60 and the trails at 150, the
    // pairs are 0, 60 and 60, 90; without trails the second is empty.
    mesh.subMeshes = {{0, squares}, {squares, static_cast<uint32_t>(mesh.indices.size()) - squares}};
}

}  // namespace noxa
