#pragma once

#include "engine/particles/effect_renderer.h"
#include "engine/particles/trail_path.h"

namespace noxa {

/// Draws a ribbon along the way that its object has come. Disabling it forgets the way.
class TrailRenderer final : public EffectRenderer {
public:
    static void Describe(TypeBuilder<TrailRenderer>& type);

    /// Call it after a jump that should leave no streak.
    void Clear() { m_Path.Clear(); }
    int PositionCount() const { return m_Path.PointCount(); }

    Bounds WorldBounds() const override;

    TrailStyle style;
    bool emitting = true;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Follow();
    void Build(MeshData& mesh, const Camera& camera) override;

    TrailPath m_Path;
    Vector3 m_Head;
};

}  // namespace noxa
