#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

// Small components with which objects of the content look after themselves.
namespace noxa {

class Camera;
class RenderTexture;

/// Only the first object with a key stays: every later one destroys itself as it starts, for the rest of the run.
class GOMutex final : public Component {
public:
    static void Describe(TypeBuilder<GOMutex>& type);

    std::string mutexKey;

private:
    void Start() override;
};

/// Hands the box and the picture of its object's reflection probe to the water's shared material.
class WaterReflection final : public Component {
public:
    static void Describe(TypeBuilder<WaterReflection>& type);

    /// Does nothing without a probe, or without a material on the water.
    void UpdateInfo();

    Ref<SceneObject> waterPanel;
    bool isChanged = false;  ///< Only kept.

private:
    void Start() override { UpdateInfo(); }
};

/// On a camera: makes another camera draw into a texture, and shows that once its own camera has drawn.
class ScreenRepresent final : public Component {
public:
    static void Describe(TypeBuilder<ScreenRepresent>& type);

    Ref<Camera> _renderCamera;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<RenderTexture> m_RenderTarget;
};

/// Fires its animator's triggers "attack02" and "idle01" when the first and the second switch go on.
class DoSpecialAnimation final : public Component {
public:
    static void Describe(TypeBuilder<DoSpecialAnimation>& type);

    bool trigger_01 = false, trigger_02 = false, trigger_03 = false;

private:
    void Update() override;

    bool m_Seen01 = false, m_Seen02 = false;
};

/// Marks a node for the scripts.
class ScriptForNodeType final : public Component {
public:
    enum class TypeList { CamAni = 1 };

    static void Describe(TypeBuilder<ScriptForNodeType>& type);

    TypeList type{};
};
void Describe(TypeBuilder<ScriptForNodeType::TypeList>& type);

// Marks that content carries; nothing reads them.
class MaterialSetter final : public Component {};
class MaterialSetterManager final : public Component {};
class ModelScale final : public Component {};

}  // namespace noxa
