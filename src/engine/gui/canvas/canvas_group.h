#pragma once

#include "engine/gui/ui_component.h"

namespace noxa {

/// Fades everything below it, and can keep pointers or interaction away from it. Groups above multiply in.
class CanvasGroup final : public UiComponent {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    /// What the groups on a transform and above it come to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const Transform* transform);
    /// The effect below this group, given that above it.
    Effect Combine(Effect above) const;

    float Alpha() const { return m_Alpha; }
    bool Interactable() const { return m_Interactable; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    /// Clamps to 0 to 1.
    void SetAlpha(float alpha);
    void SetInteractable(bool interactable);
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }
    void SetIgnoreParentGroups(bool ignore);

private:
    void OnEnable() override { AnnounceChange(); }
    void OnDisable() override { AnnounceChange(); }
    void AnnounceChange();

    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace noxa
