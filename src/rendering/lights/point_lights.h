#pragma once

#include "engine/gfx/lighting/light.h"

namespace noxa {

/// Makes a light that it has been lent follow its object, with its own colour, range and intensity.
class NoxaPointLighting : public Component {
public:
    static void Describe(TypeBuilder<NoxaPointLighting>& type);

    /// Null while it has none, also after the pool has destroyed it.
    Light* PointLight() const { return m_PointLight.Get(); }
    /// Gives back the light that it holds, then switches the new one on.
    void SetPointLight(Light* light);

    Color _lightColor = Color::clear;
    Vector4 _lightParams;  ///< The range in x and the intensity in y.

private:
    void Update() override;
    void OnDisable() override { SetPointLight(nullptr); }

    Ref<Light> m_PointLight;
};

/// Claims the scene's point light when it is created.
class NoxaScenePointLighting final : public NoxaPointLighting {
    void OnCreate() override;
};

/// Owns the world's few point lights and lends them out: one pool for the scene, one for actors and effects. A light
/// is free exactly while its object is inactive. A second manager logs an error and stays inert.
class NoxaPointLightManager final : public Component {
public:
    static void Describe(TypeBuilder<NoxaPointLightManager>& type);

    static NoxaPointLightManager* Instance() { return s_Instance.Get(); }

    /// Each pool starts with one light. One that shrinks destroys its free lights first.
    void SetMaxSceneLightNum(int num) { SetMaxPointLightNum(m_SceneLights, num); }
    void SetMaxActorLightNum(int num) { SetMaxPointLightNum(m_ActorLights, num); }

    /// Takes the light from the present scene lighting, and lends one to this, which may be empty.
    void SetSceneLighting(Ref<NoxaScenePointLighting> sceneLighting);
    /// Lends actor lights in hierarchy order, up to the first lighting that is inactive or disabled.
    void SetAllPointLightingEnable(SceneObject& root);
    void SetAllPointLightingDisable(SceneObject& root);

    Ref<NoxaScenePointLighting> curSceneLight;

private:
    using LightPool = std::vector<Ref<Light>>;

    void OnCreate() override;
    void SetMaxPointLightNum(LightPool& pool, int num);
    Light& MakeLight(size_t index);
    static Light* GetUnusedLight(const LightPool& pool);

    static inline Ref<NoxaPointLightManager> s_Instance;

    LightPool m_SceneLights;
    LightPool m_ActorLights;
};

}  // namespace noxa
