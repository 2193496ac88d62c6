/*
 * Runs a particle effect step by step. While enabled, the system advances once in each simulation
 * phase: it ages and moves the living particles, then works out how many the rates and bursts owe,
 * and Spawn adds them. New particles come last because Spawn already gives them their share of the
 * step. Positions and velocities are kept in the simulation space, which may be the object's own,
 * another transform's or the world's, so whatever enters from the world is converted first.
 */
#include "engine/particles/particle_system.h"

#include "engine/core/time.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

constexpr Vector3 kGravity{0, -9.81f, 0};
/// No setting lets one system take more memory than this many need.
constexpr int kMostParticles = 100'000;

/// One of four numbers from 0 to 1 that a particle keeps for life.
float SteadyRandom(const Particle& particle, int which) {
    // Each number is one byte of the seed, so which must be 0 to 3. A seed of 0x0000FF00 gives 0
    // for 0 and 1 for 1.
    return (particle.randomSeed >> (which * 8) & 0xFF) / 255.f;
}

}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("main", &ParticleSystem::main, Stored | Scripted)
        .Field("emission", &ParticleSystem::emission, Stored | Scripted)
        .Field("shape", &ParticleSystem::shape, Stored | Scripted)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime, Stored | Scripted)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime, Stored | Scripted)
        .Field("trails", &ParticleSystem::trails, Stored | Scripted)
        .Property("isPlaying", &ParticleSystem::IsPlaying, Scripted)
        .Property("isPaused", &ParticleSystem::IsPaused, Scripted)
        .Property("isStopped", &ParticleSystem::IsStopped, Scripted)
        .Property(
            "particleCount", [](const ParticleSystem& self) { return int(self.m_Particles.size()); }, Scripted)
        .Method("Emit", &ParticleSystem::Emit, Scripted)
        .Method("Advance", &ParticleSystem::Advance, Scripted);
    // Default arguments do not travel with a member pointer, so they are given again for scripts.
    type.Method("Play", &ParticleSystem::Play, Scripted).Defaults(true);
    type.Method("Pause", &ParticleSystem::Pause, Scripted).Defaults(true);
    type.Method("Stop", &ParticleSystem::Stop, Scripted).Defaults(true);
    type.Method("Clear", &ParticleSystem::Clear, Scripted).Defaults(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->m_Paused = false;
        // A system that is already playing is only unpaused and keeps its time; any other starts a
        // fresh round, with a start delay of 2 putting the clock at -2.
        if (std::exchange(system->m_Playing, true)) continue;
        system->m_Time = -std::max(system->main.startDelay, 0.f);
        system->m_Owed = 0;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        // A stopped system with no particles has nothing to freeze, so it stays stopped rather
        // than paused.
        system->m_Paused = system->m_Playing || !system->m_Particles.empty();
    }
}

void ParticleSystem::Stop(bool withChildren) {
    // Clearing the pause as well lets particles that were frozen live on to their end.
    for (ParticleSystem* system : Family(withChildren)) system->m_Playing = system->m_Paused = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) system->m_Particles.clear();
}

void ParticleSystem::Emit(int count) {
    // No time and no movement are passed, so all are born at age 0 where the emitter now stands.
    // In a paused system they appear but stay still.
    if (IsActiveAndEnabled()) Spawn(count, 0, {});
}

void ParticleSystem::Advance(float seconds) {
    const Vector3 position = GetTransform().Position();
    // The position is recorded before the pause check, so distance covered during a pause emits
    // nothing afterwards. The first call has no earlier position and counts as no movement.
    const Vector3 moved = position - std::exchange(m_LastPosition, position).value_or(position);
    if (m_Paused || !(seconds > 0 && seconds < kInfinity)) return;

    MoveParticles(seconds);
    if (!m_Playing) return;
    RunEmission(seconds, moved);
    if (!main.loop && m_Time >= Duration() && m_Particles.empty()) m_Playing = false;
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    if (!colorOverLifetime.enabled) return particle.startColor;
    // Colour uses number 0 and size number 1, so the two vary independently yet stay steady
    // through a particle's life.
    return particle.startColor * colorOverLifetime.color.Evaluate(particle.Progress(), SteadyRandom(particle, 0));
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    if (!sizeOverLifetime.enabled) return particle.startSize;
    return particle.startSize * sizeOverLifetime.size.Evaluate(particle.Progress(), SteadyRandom(particle, 1));
}

Matrix4 ParticleSystem::SimulationToWorld() const {
    const Transform* space = SpaceTransform();
    return space ? space->LocalToWorld() : Matrix4(1);
}

ParticleSystemRenderer& ParticleSystem::GetRenderer() {
    return Owner().GetOrAddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnCreate() {
    m_Random = Random(Random::Shared().NextBits());
    GetRenderer();
}

void ParticleSystem::OnEnable() {
    Application::On(Phase::Simulation).Connect(this, [this] { Advance(Time::Delta()); });
    if (main.playOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
    Application::On(Phase::Simulation).Disconnect(this);
    Stop(false);
    Clear(false);
    // Without this, the distance moved while disabled would count for rateOverDistance in the next
    // step.
    m_LastPosition.reset();
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    return withChildren ? Owner().GetComponentsInChildren<ParticleSystem>() : std::vector{this};
}

const Transform* ParticleSystem::SpaceTransform() const {
    if (main.simulationSpace == ParticleSimulationSpace::Local) return &GetTransform();
    return main.simulationSpace == ParticleSimulationSpace::Custom ? main.customSimulationSpace.Get() : nullptr;
}

Matrix4 ParticleSystem::WorldToSimulation() const {
    const Transform* space = SpaceTransform();
    return space ? space->WorldToLocal() : Matrix4(1);
}

float ParticleSystem::RoundProgress() const {
    // With a duration of 5, a time of 12 gives 0.4 when looping and 1 otherwise. The start delay
    // counts as 0.
    const double rounds = std::max(m_Time, 0.0) / Duration();
    return static_cast<float>(main.loop ? rounds - std::floor(rounds) : std::min(rounds, 1.0));
}

void ParticleSystem::MoveParticles(float seconds) {
    for (Particle& particle : m_Particles) particle.age += seconds;
    // Expired particles go before anything moves, and the rest keep their order, oldest first.
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (m_Particles.empty()) return;

    const float pull = main.gravityModifier * UniformScale(GetTransform()) * seconds;
    const Vector3 fall = TransformVector(WorldToSimulation(), kGravity * pull);
    for (Particle& particle : m_Particles) {
        // Adding half of the step's fall makes the path under steady gravity independent of the
        // step length: from rest at 9.81, one step of 1 second or two of 0.5 both drop 4.905.
        particle.position += (particle.velocity + fall / 2.f) * seconds;
        particle.velocity += fall;
        if (trails.enabled) particle.trail.Follow(particle.position, seconds, trails);
    }
}

void ParticleSystem::RunEmission(float seconds, Vector3 moved) {
    // Only the part of the step after the delay, and before the end of a system that does not
    // loop, emits. A step from -0.1 to 0.2 counts 0.2 seconds.
    const double from = std::max(m_Time, 0.0);
    m_Time += seconds;
    const double to = main.loop ? m_Time : std::min<double>(m_Time, Duration());
    if (!emission.enabled || to <= from) return;

    const float progress = RoundProgress();
    const float byTime = emission.rateOverTime.Evaluate(progress, m_Random.Next()) * static_cast<float>(to - from);
    const float byDistance = emission.rateOverDistance.Evaluate(progress, m_Random.Next()) * glm::length(moved);
    // The comparison also turns away NaN, and the cap keeps an enormous or infinite rate within
    // what an int can hold.
    if (byTime + byDistance > 0) m_Owed += std::min<float>(byTime + byDistance, kMostParticles);
    const int count = FloorToInt(m_Owed);
    // A rate of 10 over 0.25 seconds owes 2.5: two are born and 0.5 carries over. Births that
    // Spawn has no room for are dropped, not owed.
    m_Owed -= count;
    Spawn(count, seconds, moved);
    Spawn(BurstsBetween(from, to), 0, {});
}

int ParticleSystem::BurstsBetween(double from, double to) const {
    double count = 0;
    for (const auto& burst : emission.bursts) {
        const auto timesBefore = [&](double time) {
            // Counts the firings strictly before a time, so a burst exactly at from belongs to
            // this step and one at to waits for the next. With a duration of 5, a burst at 1 has
            // fired three times before 12: at 1, 6 and 11.
            return std::max(std::ceil((time - burst.time) / Duration()), 0.0);
        };
        count += burst.count * (timesBefore(to) - timesBefore(from));
    }
    return TruncateToInt(count);
}

void ParticleSystem::Spawn(int count, float seconds, Vector3 moved) {
    // If maxParticles drops below the number alive, the room is negative: nothing is born, and the
    // living are left alone.
    count = std::min(count, Clamp(main.maxParticles, 0, kMostParticles) - static_cast<int>(m_Particles.size()));
    if (count <= 0) return;

    m_Sampler.Aim(shape, GetTransform());
    const Matrix4 toSimulation = WorldToSimulation();
    // Local particles travel with the emitter, so its movement must not be applied to them again.
    if (main.simulationSpace == ParticleSimulationSpace::Local) moved = {};
    const float progress = RoundProgress();
    // Each call draws a new random number, so speed, lifetime, size, rotation and colour vary
    // independently.
    const auto pick = [&](const auto& setting) { return setting.Evaluate(progress, m_Random.Next()); };

    // Counting down adds the earliest born first, which keeps the list oldest first. Four births
    // over 0.2 seconds get ages 0.15, 0.1, 0.05 and 0.
    for (int remaining = count - 1; remaining >= 0; --remaining) {
        const float earlier = static_cast<float>(remaining) / count;
        const auto [position, direction] = m_Sampler.Next(m_Random);
        Particle particle{.position = TransformPoint(toSimulation, position - moved * earlier),
                          .velocity = TransformVector(toSimulation, direction * pick(main.startSpeed)),
                          .age = seconds * earlier,
                          .lifetime = pick(main.startLifetime),
                          .startSize = pick(main.startSize),
                          .rotation = pick(main.startRotation),
                          .startColor = pick(main.startColor),
                          .randomSeed = m_Random.NextBits()};
        particle.position += particle.velocity * particle.age;
        // A particle whose life would already be over is left out. This also bars lifetimes of 0
        // or less, so Progress does not divide by zero.
        if (particle.age < particle.lifetime) m_Particles.push_back(std::move(particle));
    }
}

}  // namespace noxa
