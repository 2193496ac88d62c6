#pragma once

#include "engine/scene/scene_object.h"

namespace noxa {

/// Holds how much of each effect is shown. A second manager logs an error and replaces the first.
class EffectLodManager final : public Component {
public:
    static void Describe(TypeBuilder<EffectLodManager>& type);

    static EffectLodManager* Instance() { return s_Instance.Get(); }

    /// `lod1` shows from level 2, `lod2` at level 3, and `niuQu` at level 3 with distortion. Any may be empty; at a
    /// level outside 1 to 3 all stay as they are.
    void SetLoadEnableByLevel(Ref<SceneObject> lod1, Ref<SceneObject> lod2, Ref<SceneObject> niuQu) const;

    int _lodLevel = 1;
    bool _isUseDistort = false;

private:
    void OnCreate() override;

    static inline Ref<EffectLodManager> s_Instance;
};

/// Switches an effect's optional children by the level in force, each time that it is enabled.
class EffectLodAgent final : public Component {
public:
    static void Describe(TypeBuilder<EffectLodAgent>& type);

    Ref<SceneObject> _lod1;
    Ref<SceneObject> _lod2;
    Ref<SceneObject> _niuQu;  ///< The distortion.

private:
    void OnEnable() override;
};

/// What a scene's effects were tuned for. The values are only kept.
class EffectEnvSetting final : public Component {
public:
    static void Describe(TypeBuilder<EffectEnvSetting>& type);

    bool _isOpenBloom = false;
    bool _isLiangChangJing = false;  ///< Whether it is a bright scene.
    Vector4 _darkSceneParam{0.6f, 0.6f, 0.6f, 1};
    Vector4 _brightSceneParam{0.3f, 0.3f, 0.3f, 1};
    Vector4 _normalSceneParam{1};
};

}  // namespace noxa
