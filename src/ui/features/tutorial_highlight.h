#pragma once

#include <optional>
#include <string>

#include "engine/gui/canvas/graphic_raycaster.h"
#include "engine/gui/rect_transform.h"

namespace noxa {

class Material;

/// Lets pointers through its object's graphics, but only inside the target.
class EventPenetrate final : public Component, public RaycastFilter {
public:
    static void Describe(TypeBuilder<EventPenetrate>& type);

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) override;

    Ref<RectTransform> targetRect;
};

/// Darkens the screen but for a round hole, which shrinks onto a control. The material of its object's image gets the
/// hole as "_Center" and "_Slider", in the units of the control's panel. The object starts hidden.
class CircleShaderController final : public Component {
public:
    static void Describe(TypeBuilder<CircleShaderController>& type);

    /// Keeps what it has for an argument that is none. The name is the panel's, without "Panel".
    void SetGuideNode(Ref<RectTransform> targetRect, std::optional<std::string> parentName);
    /// With `isNeedStop` the highlight ends by itself once the hole has shrunk.
    void PlayGuide(bool isNeedStop);
    void StopGuide();
    void SetTargetPosition();

    Ref<SceneObject> ObjNode;
    Ref<EventPenetrate> ev;
    Ref<RectTransform> TargetRect;
    float _shrinkTime = 0.01f;

private:
    void OnCreate() override;
    void Update() override;
    /// Tells the scripts that the guide is over if there is no filter.
    bool HasFilter() const;
    bool HasMaterial() const;
    void SetRadius(float radius);

    std::optional<std::string> m_ParentName;
    Ref<Material> m_Material;
    float m_Radius = 0;
    float m_CurrentRadius = 0;
    float m_ShrinkVelocity = 0.1f;
    bool m_NeedPlay = false;
    bool m_NeedCloseBlack = false;
};

}  // namespace noxa
