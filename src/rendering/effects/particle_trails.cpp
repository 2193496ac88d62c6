/*
 * Keeps a trail object for each particle and recognises the particle in later frames by its random
 * seed. `Update` makes the trails that are lacking, moves and tints the known ones, and then stops
 * the growth of those whose particle it did not meet in this frame. Entries whose object has been
 * destroyed are dropped from the map by a delayed sweep or when their seed turns up again.
 */
#include "rendering/effects/particle_trails.h"

#include "engine/core/time.h"
#include "engine/gfx/renderers/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/template.h"
#include "rendering/effects/noise_trail.h"

namespace noxa {

void NoxaParticleTrails::Describe(TypeBuilder<NoxaParticleTrails>& type) {
    type.Field("TrailTemplate", &NoxaParticleTrails::TrailTemplate, Stored);
}

void NoxaParticleTrails::OnEnable() {
    // The routine captures this component, so `OnDisable` has to stop it.
    m_CleanUp = CallLater(1, [this] { std::erase_if(m_Trails, [](const auto& entry) { return !entry.second.object; }); }, 1);
}

void NoxaParticleTrails::OnDisable() {
    m_CleanUp.Stop();
    for (const auto& [seed, trail] : std::exchange(m_Trails, {})) {
        if (trail.object) trail.object->Destroy();
    }
}

void NoxaParticleTrails::Update() {
    const auto* system = Owner().GetComponent<ParticleSystem>();
    if (!system || !TrailTemplate) return;
    const int frame = Time::FrameCount();
    // By index: a new trail's handlers could change the particles.
    for (size_t i = 0; i < system->Particles().size(); ++i) {
        const Particle& particle = system->Particles()[i];
        const uint32_t seed = particle.randomSeed;
        const auto known = m_Trails.find(seed);
        if (known == m_Trails.end()) {
            // `MakeTrail` stamps the current frame, so the loop below does not stop a trail that
            // was just made. It is first moved to its particle in the next frame.
            m_Trails.emplace(seed, MakeTrail(particle));
        } else if (!known->second.object) {
            m_Trails.erase(known);
        } else if (std::exchange(known->second.lastSeenFrame, frame) != frame) {
            Follow(known->second, *system, particle);
        }
    }
    for (const auto& [seed, trail] : m_Trails) {
        if (trail.lastSeenFrame == frame || !trail.object) continue;
        if (auto* noise = trail.object->GetComponent<NoxaTrailRendererNoise>()) noise->IsActive = false;
    }
}

NoxaParticleTrails::Trail NoxaParticleTrails::MakeTrail(const Particle& particle) {
    const float size = particle.startSize;
    Trail trail{Instantiate(*TrailTemplate, GetTransform().Position(), {}), {}, {}, Time::FrameCount()};
    trail.object->GetTransform().SetParent(&GetTransform());
    if (auto* line = trail.object->GetComponent<LineRenderer>()) {
        // Scaled once, at creation: a template width of 0.5 and a start size of 2 give 1.
        line->widthMultiplier *= size;
        trail.startColor = line->startColor;
        trail.endColor = line->endColor;
    }
    return trail;
}

void NoxaParticleTrails::Follow(const Trail& trail, const ParticleSystem& system, const Particle& particle) {
    if (auto* line = trail.object->GetComponent<LineRenderer>()) {
        const Color tint = Color32::From(system.CurrentColor(particle)).ToColor();
        // Always tinted from the stored colours; multiplying the line's present colour by a tint
        // of 0.5 would give 0.5, then 0.25, and so on.
        line->startColor = trail.startColor * tint;
        line->endColor = trail.endColor * tint;
    }
    // In a custom space the trail still takes the tint, but it is not moved here.
    if (system.main.simulationSpace == ParticleSimulationSpace::Custom) return;
    trail.object->GetTransform().SetPosition(TransformPoint(system.SimulationToWorld(), particle.position));
}

}  // namespace noxa
