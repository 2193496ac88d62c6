#pragma once

#include <map>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace noxa {

class ParticleSystem;
struct Particle;

/// Gives every particle of its object's system a copy of `TrailTemplate`, which carries a line renderer and a
/// `NoxaTrailRendererNoise`. A trail stops growing when its particle dies; disabling this destroys them all.
class NoxaParticleTrails final : public Component {
public:
    static void Describe(TypeBuilder<NoxaParticleTrails>& type);

    Ref<SceneObject> TrailTemplate;

private:
    struct Trail {
        Ref<SceneObject> object;
        Color startColor, endColor;  // The template's.
        int lastSeenFrame = 0;
    };

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    Trail MakeTrail(const Particle& particle);
    static void Follow(const Trail& trail, const ParticleSystem& system, const Particle& particle);

    std::map<uint32_t, Trail> m_Trails;  // By the particle's seed; also those whose particle has died.
    Routine m_CleanUp;
};

}  // namespace noxa
