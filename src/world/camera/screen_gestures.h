#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Reads taps, pinches and drags on the open world, from fingers on a mobile platform and from the mouse elsewhere.
///
/// Picks and zooms go to the scripts' `MainCameraManager`; drags go to the derived class, which turns the camera rig
/// that it stands on. A gesture cannot start on the interface, but may pass over it. The network manager hears of
/// the player's activity at most every ten seconds.
class ScreenGestures : public Component {
public:
    static void Describe(TypeBuilder<ScreenGestures>& type);

    bool _freeScreenPick = true;
    bool _freeCameraRotate = true;
    bool _xRotation = true;
    bool _yRotation = true;
    bool _freeCameraScale = true;
    float _rotateSpeed = kTurnPerScreenWidth;
    /// The limits of the pitch, in degrees.
    float _minAngle = -50;
    float _maxAngle = 89;

protected:
    /// Drags and pinches cannot start in the lower corners, which reach up to 1 / `cornerHeightDivisor` of the screen.
    ScreenGestures(size_t fingerCount, int cornerHeightDivisor)
        : m_BeganOnInterface(fingerCount), m_CornerHeightDivisor(cornerHeightDivisor) {}

    void Start() override;

    /// A drag by so many pixels, along the axes that are switched on.
    virtual void Rotate(Vector2 drag) = 0;
    virtual void OnDragStateSet(bool /*dragging*/) {}
    /// Turns the rig about a point. Outside the pitch limits it only turns back towards them.
    void Orbit(Vector3 center, Vector2 drag);

private:
    static constexpr float kTurnPerScreenWidth = 360;

    void Update() override;

    void ReadMouse();
    void PickByMouse();
    void ZoomByWheel();
    void RotateByMouse();

    void ReadTouches();
    bool Accepts(const Touch& touch);
    void PickByTouch();
    void ZoomByPinch();
    void RotateByTouch();

    void Pick(Vector2 screenPoint);
    void Drag(Vector2 drag);
    void SetDragging(bool dragging);
    bool IsValidPoint(Vector2 point) const;
    void ReportActivity();

    std::vector<bool> m_BeganOnInterface;  // By finger id.
    int m_CornerHeightDivisor;
    std::vector<Touch> m_Touches;  // Those that this frame accepts.
    std::array<RaycastHit, 10> m_Hits;
    int m_PlayerLayer = -1;
    int m_NavMeshLayer = -1;
    bool m_ClickBegun = false;
    bool m_DragBegun = false;
    bool m_Pinching = false;
    Vector2 m_LastDragPoint;
    float m_LastPinchSpan = 0;
    float m_SecondsToNextReport = 0;
};

}  // namespace noxa
