#pragma once

#include "engine/gui/ui_component.h"

namespace noxa {

class Camera;
class Canvas;
class Renderer;
class CanvasGroup;
class HudController;

/// The root of a marker in the world. After the updates it follows its node, faces its camera, keeps its size on the
/// screen, and hides behind the camera, each as far as its flags said when it was created.
///
/// Hidden, it makes its canvas group transparent and switches off the renderers below it (mesh elements included)
/// that were on; shown again, it switches those back on.
class HudBase : public UiComponent {
public:
    static void Describe(TypeBuilder<HudBase>& type);

    /// Makes it a child of `parent`, with which it then dies. Does nothing without one.
    void Bind(Ref<Transform> parent, Vector3 localPosition, Quaternion localRotation, Vector3 localScale);
    /// Its world scale for each unit of depth.
    void SetBindScale(float scale) {
        m_BaseScale = scale;
        m_PlacedFrom = {};
    }
    /// The node that it follows without being its child; the offset is in world space.
    void SetBindInfo(Ref<Transform> node, Vector3 offset);
    /// Hands it back to its controller.
    void RemoveSelf();

    Camera* GameCamera() const;
    void SetGameCamera(Ref<Camera> camera);

    bool SyncPosition = false;
    bool SyncRotation = false;
    bool SyncScale = false;
    bool CheckVisible = false;
    Ref<Canvas> m_Canvas;
    Ref<CanvasGroup> m_CanvasGroup;
    std::vector<int> Tag;  ///< Its main type and sub type.
    Ref<HudController> Controller;

protected:
    void OnCreate() override { m_Steps = {SyncPosition, SyncRotation, SyncScale, CheckVisible}; }
    void OnEnable() override {
        m_InArea = true;
        m_PlacedFrom = {};
    }

private:
    friend class HudController;

    /// The placements that its own one was last worked out from. A transform's placement revision stays only while
    /// neither it nor an ancestor moves, so while these stay, working it out again would give what it has.
    struct PlacedFrom {
        const Transform *node = nullptr, *eye = nullptr;
        uint32_t nodeRevision = 0, eyeRevision = 0, ownRevision = 0;
        bool operator==(const PlacedFrom&) const = default;
    };

    void LateUpdate() override;
    PlacedFrom Sources();
    void KeepSize(float depth);
    void SetShown(bool shown);
    void SwitchRenderers(bool on);

    struct {
        bool position = false, rotation = false, scale = false, visibility = false;
    } m_Steps;
    Ref<Camera> m_GameCamera;
    Vector3 m_FacedAlong{NAN};  // The camera's forward direction that `m_Facing` was worked out for.
    Quaternion m_Facing;
    Ref<Transform> m_BindNode;
    Vector3 m_BindOffset;
    float m_BaseScale = 0;
    bool m_InArea = true;
    std::vector<Ref<Renderer>> m_SwitchedOff;
    uint32_t m_Uses = 0;  // How often it has been handed out.
    PlacedFrom m_PlacedFrom;  // Nothing while it is still to be placed.
};

/// Shows a node only between 5 and 30 units in front of the main camera, facing it and growing with the depth up to 10.
class HudAdjust final : public Component {
public:
    static void Describe(TypeBuilder<HudAdjust>& type);

    Ref<Transform> adjustNode;
    Vector3 baseScale{0.01f};

private:
    void LateUpdate() override;
};

}  // namespace noxa
