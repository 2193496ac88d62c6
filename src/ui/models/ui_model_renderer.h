#pragma once

#include <optional>

#include "ui/models/masked_content.h"
#include "ui/models/shown_models.h"
#include "ui/panels/canvas_order_modifier.h"

namespace noxa {

class Light;

/// Puts a model straight into a panel, where the interface's camera draws it among the graphics: sorted with the
/// nearest canvas, and cut to its own rectangle and to the mask above it. Changes take effect in the next frame.
class UIModelRenderer final : public MaskedContent, public ICanvasOrderModifier {
public:
    static void Describe(TypeBuilder<UIModelRenderer>& type);

    /// The model before it is destroyed if this loaded it, and else goes back to the world's lighting.
    void SetRenderModel(Ref<Transform> model, Vector3 position, Vector3 angles, Vector3 scale, bool fromAssetBundle);
    /// The callback gets the instance, or nil; that of a request that a later one replaces is never called.
    void SetRenderModelByPath(const std::string& bundle, const std::string& asset, Vector3 position, Vector3 angles,
                              Vector3 scale, Function callback);
    /// Called with each model that is set, and whenever one is cleared.
    void SetLuaCallBack(Function onLoad, Function onClear);
    void Clear();
    /// Turns the model by degrees; without one, the stored angles by radians.
    void RotateModel(float x, float y, float z);

    /// All but the placement.
    void SetAllDirty() { m_ModelDirty = m_ClipDirty = m_SortDirty = true; }
    void UpdateModel();
    void UpdateModelTrans();
    void CaculateClipRect();
    void UpdateModelClip();
    void UpdateSortInfo();
    void ExChangeShaders(bool toUI) { SetInterfaceMode(AllRenderers, toUI, toUI); }
    void InitReflectionProbe() { AddModelProbe(Owner()); }

    void SetClipRect(Rect rect, bool valid) override;
    void OnCanvasOrderChanged(bool rebind) override;

    static inline float UIScaleBase = 100;  ///< Interface units to a unit of the model.
    static inline std::string ModelLayer = "UIModel";
    static inline Vector3 DefaultLLightEulerAngles;

    /// In the model's units. They count from `UpdateModelTrans`, or from the next model.
    Vector3 LocalPosition, LocalEulerAngles, LocalScale{1};
    std::vector<Ref<Renderer>> AllRenderers;
    /// Looked up when they are empty.
    Ref<Canvas> RootCanvas, NearCanvas;

private:
    static void DescribeShortForms(TypeBuilder<UIModelRenderer>& type);
    static void DescribeKeptMembers(TypeBuilder<UIModelRenderer>& type);

    void OnEnable() override;
    void Start() override { InitReflectionProbe(); }
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override { OnRenderModelClear(); }
    void OnRectChanged() override { ForgetCanvases(); }
    void OnParentChanged() override;
    void OnCanvasChanged() override { OnParentChanged(); }
    void OnMaskChanged(bool) override { m_ClipDirty = true; }

    void SetModelTransform(Ref<Transform> model);
    void OnRenderModelClear();
    void ForgetCanvases();
    void UpdateCanvas();

    Ref<Transform> m_ModelTransform;
    Vector3 m_LightEulerAngles;
    bool m_ModelDirty = false, m_TransDirty = false, m_ClipDirty = false, m_SortDirty = false;
    bool m_ModelFromAssetBundle = false;
    bool m_LoadWanted = false;  // `Clear` drops what a pending request brings.
    Function m_LoadCallBack, m_ClearCallBack;
    std::optional<Vector4> m_ClipArea;  // The mask's.
    Vector4 m_FixedClipArea;
    InstanceRequest m_Request;
};

}  // namespace noxa
