#pragma once

#include "engine/gfx/renderers/renderer.h"

namespace noxa {

struct LodLevel {
    static void Describe(TypeBuilder<LodLevel>& type);

    /// The level is drawn while the group takes at least this share of the view's height.
    float transitionHeight = 0;
    /// The share of the level's band of heights, at its lower end, over which it crossfades into the next level, if
    /// the shaders of both can fade.
    float fadeWidth = 0;
    std::vector<Ref<Renderer>> renderers;  ///< Slots may be empty.
};

/// Lets each camera draw only the renderers of one level, by how large the group looks; beyond the last level, none.
/// While it is disabled all of them draw.
class LodGroup final : public Component {
public:
    static void Describe(TypeBuilder<LodGroup>& type);

    /// The most detailed first.
    const std::vector<LodLevel>& Levels() const { return m_Levels; }
    /// Throws `Error` for more than 32.
    void SetLevels(std::vector<LodLevel> levels);

    struct Choice {
        int level = 0;    ///< The number of levels if it is too small for all of them.
        float share = 1;  ///< Below 1 while it fades into the next level: how much of the level still shows.
    };
    Choice ChoiceFor(const Camera& camera) const;

    Vector3 localReferencePoint;
    float size = 1;  ///< In its object's own units.

private:
    friend class VisibleSet;

    void OnEnable() override { Claim(true); }
    void OnDisable() override { Claim(false); }
    void Claim(bool claimed);
    /// Whether every shader of the level and the next one can fade; otherwise the levels simply switch.
    bool CanCrossfade(int level) const;

    std::vector<LodLevel> m_Levels;
    // The choice for the camera that is culling.
    uint64_t m_ChosenInCull = 0;
    uint64_t m_ChosenBit = 0;
    float m_ChosenShare = 1;
};

}  // namespace noxa
