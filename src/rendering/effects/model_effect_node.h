#pragma once

#include <string>

#include "engine/scene/component.h"

namespace noxa {

/// A node of a model that carries one effect by reference. The effect is loaded when it is first shown, which takes
/// an effect level above 1 unless `m_ignoredLodLevel` is set; after that it is only switched on and off. A missing
/// asset is asked for again in every frame.
class NoxaModelEffectNode final : public Component {
public:
    static void Describe(TypeBuilder<NoxaModelEffectNode>& type);

    /// The layer of the models that are shown inside the interface.
    static constexpr std::string_view ModelLayer = "UIModel";

    SceneObject* EffectInstance() const;

    std::string m_ABPath;
    std::string m_ABName;
    float m_LocalScale = 1;
    bool m_ignoredLodLevel = false;

private:
    void OnEnable() override { Update(); }
    void Update() override;
    void OnDisable() override { OnEffectNodeHide(); }
    void OnDestroy() override;

    void OnEffectNodeShow();
    void OnEffectNodeHide();
    void OnAssetDoload(Object* asset);
    bool IsInInterface() const;
    void AddInterfaceRenderer();
    void ReleaseAsset();

    Ref<SceneObject> m_EffectInstance;
    Ref<Component> m_InterfaceRenderer;
    bool m_IsLoadEffect = false;  // A load was started and its result is wanted.
    bool m_HoldsAsset = false;
};

}  // namespace noxa
