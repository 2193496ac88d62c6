#pragma once

#include "engine/particles/min_max.h"
#include "engine/particles/trail_path.h"
#include "engine/scene/transform.h"

namespace noxa {

// The settings of a particle system, by topic. Any of them may change at any time.

/// What particles move with once they are born.
enum class ParticleSimulationSpace { Local, World, Custom };
void Describe(TypeBuilder<ParticleSimulationSpace>& type);

/// The time of a start value is the system's own, from 0 to 1 over its duration.
struct ParticleMain {
    static void Describe(TypeBuilder<ParticleMain>& type);

    float duration = 5;
    bool loop = true;
    bool playOnEnable = true;
    float startDelay = 0;
    MinMaxCurve startLifetime = 5;
    MinMaxCurve startSpeed = 5;
    MinMaxCurve startSize = 1;
    MinMaxCurve startRotation;  ///< Degrees, clockwise.
    MinMaxGradient startColor;
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    Ref<Transform> customSimulationSpace;  ///< Empty: the world.
    int maxParticles = 1000;
};

struct ParticleEmission {
    struct Burst {
        static void Describe(TypeBuilder<Burst>& type);

        float time = 0;  ///< Seconds into each round.
        int count = 0;
    };

    static void Describe(TypeBuilder<ParticleEmission>& type);

    bool enabled = true;
    MinMaxCurve rateOverTime = 10;
    MinMaxCurve rateOverDistance;
    std::vector<Burst> bursts;
};

struct ParticleColorOverLifetime {
    static void Describe(TypeBuilder<ParticleColorOverLifetime>& type);

    bool enabled = false;
    MinMaxGradient color;  ///< Multiplies the start colour.
};

struct ParticleSizeOverLifetime {
    static void Describe(TypeBuilder<ParticleSizeOverLifetime>& type);

    bool enabled = false;
    MinMaxCurve size = 1;  ///< Multiplies the start size.
};

/// Each particle draws a trail, scaled by its size and colour, that goes with it.
struct ParticleTrails : TrailStyle {
    static void Describe(TypeBuilder<ParticleTrails>& type);

    bool enabled = false;
};

}  // namespace noxa
