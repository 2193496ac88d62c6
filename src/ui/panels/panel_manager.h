#pragma once

#include "engine/math/vector.h"
#include "engine/reflect/function.h"
#include "framework/facade/view.h"
#include "framework/seams/interface_links.h"

namespace noxa {

class Camera;
class Canvas;
class UIModelScript;
struct LoadPanelParams;

/// Opens the scripts' screens, and keeps their canvases in order.
///
/// The scene provides "UICamera" and "UIRoot", whose children are the interface's layers from back to front. A panel
/// belongs to the scripts once they have it; the manager keeps no reference.
class PanelManager final : public View, public IPanelHost {
public:
    static void Describe(TypeBuilder<PanelManager>& type);

    /// Loads "<name>Panel" from the bundle "ui/<name in lower case>" and puts it on top of a layer. `func` gets it,
    /// inactive, a frame after the load, and is never called if that or the set-up fails. `isTop` only chooses the
    /// order that the panel has until its first active frame.
    void CreatePanel(const std::string& name, int layer, bool isTop = true, Function func = {});

    /// Loads a model for `owner` to show, whether that is active or not. See `UIModelScript::LoadRenderModel`.
    void SetUIModelByPath(UIModelScript& owner, const std::string& ab, const std::string& asset, Vector3 offset,
                          Vector3 angles, float cameraSize, float modelScale, Function callback);

    /// Gives a panel the order and the distance of a place in its layer, and tells its `ICanvasOrderModifier`s.
    void OnPanelSiblingIndexChanged(LuaBehaviour* behaviour, int siblingIndex, bool rebind) override;

    /// Throws `Error` if there is no such layer.
    Transform& GetLayer(int layer);
    /// Within its layer; the active panels there follow in their next update.
    void ToTop(const Ref<Canvas>& canvas);
    void ToBottom(const Ref<Canvas>& canvas);

    /// Null while the scene has none.
    Transform* UI_Root();
    Camera* UI_Camera();

    int DefaultClickSoundID() const override { return defaultClickSoundID; }

    static inline int DistanceBetweenPanel = 10;  ///< In sorting order, within a layer.
    static inline int SortOrderInternal = 10;     ///< Only scripts read it.
    static inline int SortLayerMaxDepth = 1000;   ///< The span of sorting orders of one layer.
    static inline Vector2 DefaultScreenSize{1280, 720};

    int defaultClickSoundID = 0;
    int defaultOpenPanelSound = 0;

private:
    void OnDisable() override { StopAllRoutines(); }

    Routine OnPanelCreated(Ref<SceneObject> panel, std::shared_ptr<LoadPanelParams> request);
    void SetUp(SceneObject& panel, const LoadPanelParams& request);
    Camera& RequireCamera();

    Ref<Transform> m_Root;
    Ref<Camera> m_Camera;
};

}  // namespace noxa
