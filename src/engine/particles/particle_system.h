#pragma once

#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_modules.h"

namespace noxa {

class ParticleSystemRenderer;

struct Particle {
    /// From 0 at birth to 1 at death.
    float Progress() const { return age / lifetime; }

    Vector3 position, velocity;  ///< In the simulation space.
    float age = 0, lifetime = 1;
    float startSize = 1;
    float rotation = 0;
    Color startColor;
    uint32_t randomSeed = 0;  ///< Its own, for life.
    TrailPath trail;
};

/// Emits and moves particles, after the late updates. The object's scale scales the whole effect. Disabling it, or
/// deactivating its object, stops it and clears the particles.
class ParticleSystem final : public Component {
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    /// Goes on after a pause, and starts again once stopped. `withChildren` includes the active descendants' systems.
    void Play(bool withChildren = true);
    /// Freezes the particles too.
    void Pause(bool withChildren = true);
    /// Emits no more; the particles live out their lives.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return m_Playing && !m_Paused; }
    bool IsPaused() const { return m_Paused; }
    /// From `Stop` on, and once a system that does not loop has lost its last particle.
    bool IsStopped() const { return !m_Playing && !m_Paused; }

    /// Emits now, whether or not it is playing and its emission is enabled.
    void Emit(int count);
    /// Moves on by so many seconds now; the frame calls it with its own.
    void Advance(float seconds);

    /// Oldest first. Good until the system next emits or advances.
    std::span<const Particle> Particles() const { return m_Particles; }
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;
    Matrix4 SimulationToWorld() const;

    /// That of its object, added if need be.
    ParticleSystemRenderer& GetRenderer();

    ParticleMain main;
    ParticleEmission emission;
    EmitterShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleTrails trails;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<ParticleSystem*> Family(bool withChildren);
    const Transform* SpaceTransform() const;
    Matrix4 WorldToSimulation() const;
    float Duration() const { return std::max(main.duration, 0.01f); }
    /// From 0 to 1 in each round.
    float RoundProgress() const;
    void MoveParticles(float seconds);
    void RunEmission(float seconds, Vector3 moved);
    int BurstsBetween(double from, double to) const;
    /// Spreads the births evenly over the last `seconds`, in which the emitter has come `moved`.
    void Spawn(int count, float seconds, Vector3 moved);

    std::vector<Particle> m_Particles;
    Random m_Random;
    ShapeSampler m_Sampler;
    bool m_Playing = false;
    bool m_Paused = false;
    double m_Time = 0;  // Negative during the start delay.
    float m_Owed = 0;   // The fraction of a particle that the rates have left over.
    std::optional<Vector3> m_LastPosition;
};

}  // namespace noxa
