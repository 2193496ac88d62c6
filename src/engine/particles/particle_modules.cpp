/*
 * Registers the particle settings under the names by which scripts and stored content reach them.
 * Nothing is checked or acted on here: the particle system reads the fields as it runs, so a
 * change counts from the next time they are read. The quoted names stand apart from the members,
 * so renaming a member need not change them.
 */
#include "engine/particles/particle_modules.h"

#include "engine/scene/scene_object.h"

namespace noxa {

void Describe(TypeBuilder<ParticleSimulationSpace>& type) {
    using enum ParticleSimulationSpace;
    type.Constant("Local", Local).Constant("World", World).Constant("Custom", Custom);
}

void ParticleMain::Describe(TypeBuilder<ParticleMain>& type) {
    // Numbers are limited where they are used: a duration below 0.01 counts as 0.01, a negative
    // startDelay as 0, and maxParticles is held between 0 and 100,000.
    type.Field("duration", &ParticleMain::duration, Stored | Scripted)
        .Field("loop", &ParticleMain::loop, Stored | Scripted)
        .Field("playOnEnable", &ParticleMain::playOnEnable, Stored | Scripted)
        .Field("startDelay", &ParticleMain::startDelay, Stored | Scripted)
        .Field("startLifetime", &ParticleMain::startLifetime, Stored | Scripted)
        .Field("startSpeed", &ParticleMain::startSpeed, Stored | Scripted)
        .Field("startSize", &ParticleMain::startSize, Stored | Scripted)
        .Field("startRotation", &ParticleMain::startRotation, Stored | Scripted)
        .Field("startColor", &ParticleMain::startColor, Stored | Scripted)
        .Field("gravityModifier", &ParticleMain::gravityModifier, Stored | Scripted)
        .Field("simulationSpace", &ParticleMain::simulationSpace, Stored | Scripted)
        .Field("customSimulationSpace", &ParticleMain::customSimulationSpace, Stored | Scripted)
        .Field("maxParticles", &ParticleMain::maxParticles, Stored | Scripted);
}

void ParticleEmission::Burst::Describe(TypeBuilder<Burst>& type) {
    // With a duration of 5, a burst at 7 first fires in the second round of a looping system, then
    // again at 12. Without looping it never fires.
    type.Field("time", &Burst::time, Stored | Scripted).Field("count", &Burst::count, Stored | Scripted);
}

void ParticleEmission::Describe(TypeBuilder<ParticleEmission>& type) {
    type.Field("enabled", &ParticleEmission::enabled, Stored | Scripted)
        .Field("rateOverTime", &ParticleEmission::rateOverTime, Stored | Scripted)
        .Field("rateOverDistance", &ParticleEmission::rateOverDistance, Stored | Scripted)
        .Field("bursts", &ParticleEmission::bursts, Stored | Scripted);
}

void ParticleColorOverLifetime::Describe(TypeBuilder<ParticleColorOverLifetime>& type) {
    // The colour is evaluated over the particle's own life, not over the system's duration.
    type.Field("enabled", &ParticleColorOverLifetime::enabled, Stored | Scripted)
        .Field("color", &ParticleColorOverLifetime::color, Stored | Scripted);
}

void ParticleSizeOverLifetime::Describe(TypeBuilder<ParticleSizeOverLifetime>& type) {
    type.Field("enabled", &ParticleSizeOverLifetime::enabled, Stored | Scripted)
        .Field("size", &ParticleSizeOverLifetime::size, Stored | Scripted);
}

void ParticleTrails::Describe(TypeBuilder<ParticleTrails>& type) {
    type.Field("enabled", &ParticleTrails::enabled, Stored | Scripted);
}

}  // namespace noxa
