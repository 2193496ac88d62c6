#pragma once

#include <span>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace noxa {

class LineRenderer;

/// Draws the way that its object has come with the object's line renderer. The points drift with turbulence and sink.
class NoxaTrailRendererNoise final : public Component {
public:
    static void Describe(TypeBuilder<NoxaTrailRendererNoise>& type);

    float MinVertexDistance = 0.1f;
    float VertexTime = 1;     ///< For which a point lives.
    float TotalLifeTime = 3;  ///< The delay of the self-destruction.
    bool SmoothCurves = false;
    bool IsRibbon = false;  ///< Also drops a point when the newest has drifted away.
    bool IsActive = true;   ///< Whether it grows.
    float Frequency = 1;
    float TimeScale = 0.1f;
    float Amplitude = 1;
    float Gravity = 1;
    float TurbulenceStrength = 1;
    bool AutodestructWhenNotActive = false;

private:
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void DropPoint();
    void AddNewPoints();
    void UpdatetPoints();
    Vector3 Turbulence(Vector3 point) const;
    /// The last point is not drawn.
    void Draw(std::span<const Vector3> points) const;

    Ref<LineRenderer> m_Line;
    Vector3 m_PrevPos;
    std::vector<Vector3> m_Points;  // Newest first.
    std::vector<float> m_LifeTimes;
    float m_RandomOffset = 0;
    bool m_Doomed = false;
};

}  // namespace noxa
