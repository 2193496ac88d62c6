#pragma once

#include <array>
#include <optional>

#include "engine/scene/scene_object.h"

namespace noxa {

class Animator;

/// A quartic Bezier curve.
struct BezierSample {
    /// `t` is not clamped.
    Vector3 Sample4(float t) const;
    void Reset4(const std::array<Vector3, 5>& points) { p = points; }

    std::array<Vector3, 5> p;
};

/// Moves a flying mount, straight to a point or along a curve, and keeps its animator's flag "moving" in step.
class RideFlyAgent final : public Component {
public:
    static void Describe(TypeBuilder<RideFlyAgent>& type);

    static inline float stopDistance = 0.1f;
    static inline float maxAngle = 45;      ///< Held for the scripts.
    static inline float rotateSpeed = 150;  ///< Degrees a second.

    Vector3 TargetPoint() const { return m_TargetPoint; }
    /// Ends a curve flight, and starts a straight move unless the point is within `stopDistance`.
    void SetTargetPoint(Vector3 point);
    /// From now on it turns towards where it moves. It is always its own transform that turns.
    void SetRideRoot(Ref<Transform>) { m_RideRoot = GetTransform(); }
    /// Flies from `p0` to `p4` in so many unscaled seconds.
    void StartBezierLineFly(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, float time);
    void Stop();
    /// Levels it out.
    void Reset() { TurnTowards(GetTransform().Forward()); }
    bool IsMoving() const { return m_Moving || m_Flight; }

    Ref<Animator> rideAnimator;
    float speed = 3;
    bool ending = false;  ///< The last target point was too near to move to.

private:
    struct Flight {
        BezierSample curve;
        float start = 0;
        float seconds = 0;
    };
    struct Turn {
        Quaternion from;
        float start = 0;
        float seconds = 0;
    };

    void Update() override;
    void FlyCurve();
    /// Answers whether it has arrived.
    bool MoveStraight();
    void TurnTowards(Vector3 direction);
    void AdvanceTurn();
    void AnimateMoving(bool moving);

    Vector3 m_TargetPoint;
    bool m_Moving = false;
    bool m_AnimatedAsMoving = false;
    std::optional<Flight> m_Flight;
    Ref<Transform> m_RideRoot;
    Quaternion m_Heading;  // Of the latest turn.
    std::optional<Turn> m_Turn;
};

}  // namespace noxa
