#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"
#include "ui/models/shown_models.h"

namespace noxa {

class Camera;
class Material;
class RenderTexture;

/// Shows a model in its object's raw image, with a light and a shadow of its own, and turns it when dragged.
///
/// The model is drawn twice, on black and on white, and the image's material recovers its transparency from the
/// difference; so soft edges and shadows sit correctly on any panel. The cameras are copies of the interface root's
/// child "UIModelCamera".
class UIModelView final : public UiComponent, public DragHandler {
public:
    static void Describe(TypeBuilder<UIModelView>& type);

    /// A model that the view loaded itself is destroyed when it is replaced.
    void SetRenderModel(Transform& model, Vector3 position, Vector3 angles, Vector3 scale, Vector3 lightDir,
                        Color shadowColor, bool fromAssetBundle, bool showShadow);
    /// The callback gets the instance, or nil; that of a request that a later one replaces is never called.
    void SetRenderModelByPath(const std::string& bundle, const std::string& asset, Vector3 position, Vector3 angles,
                              Vector3 scale, Vector3 lightDir, Color shadowColor, bool showShadow, Function callback);
    /// Destroys the model, whoever provided it.
    void Clear();
    /// Arranges the model again in the next frame.
    void SetModelDirty() { m_ModelDirty = true; }
    void OnDrag(PointerEventData& event) override;

    Vector3 LocalLightDir{-0.408f, -0.816f, 0.408f};
    Color LocalShadowColor{0, 0, 0, 0.5f};
    bool AutoSetShadowDistance = true;
    bool enableRotate = true;
    bool EnableLight = true;
    Ref<SceneObject> LightPrefab;  ///< Empty: the default light is loaded.
    std::vector<Ref<Renderer>> AllRenderers;
    std::vector<Ref<Component>> AllPartTypes;

private:
    /// One of the two drawings.
    struct Shot {
        std::string_view name;
        Color background;
        Ref<Camera> camera;
        Ref<RenderTexture> texture;
    };

    static void DescribeShortForms(TypeBuilder<UIModelView>& type);
    template <auto Field>
    static void DescribeSetting(TypeBuilder<UIModelView>& type, std::string_view name);

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    Transform& ModelRoot();
    void MakeCamera(Shot& shot);
    static void Aim(const Shot& shot);
    void SetLight(SceneObject& light);
    void SetModel(Ref<SceneObject> model);
    void AdjustModel();
    /// What the next placing of a model uses.
    void KeepPose(Vector3 position, Vector3 angles, Vector3 scale, Vector3 lightDir, Color shadowColor,
                  bool showShadow);
    void ApplySettings();
    void ShowShadows(bool show) const;

    Vector3 m_LocalScale{1};
    Vector3 m_LocalPosition{0, -1, 3.73f};
    Vector3 m_LocalEulerAngles{0, 180, 0};
    bool m_Orthographic = true;
    float m_Fov = 30;
    bool m_ShowShadow = false;
    bool m_ModelDirty = false;
    bool m_ModelFromAssetBundle = false;
    bool m_LoadWanted = false;  // `Clear` drops what a pending request brings.
    bool m_OverridesShadowDistance = false;

    Ref<SceneObject> m_Model;
    Ref<Transform> m_ModelRoot;
    Ref<SceneObject> m_Light;
    Ref<Material> m_Material;
    std::array<Shot, 2> m_Shots{{{"Black", Color::black}, {"White", Color::white}}};
    InstanceRequest m_ModelRequest;
    InstanceRequest m_LightRequest;
};

}  // namespace noxa
