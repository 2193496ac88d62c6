#pragma once

#include "engine/gfx/lighting/light.h"
#include "engine/gfx/resources/texture.h"
#include "engine/scene/scene_object.h"
#include "rendering/globals/skill_lights.h"

namespace noxa {

/// Owns the global values of the world's shaders: the clock, fog, actor light, weather and the skill lights.
///
/// The clock and the skill lights go out in every frame. All other fields go out every 60 frames, so call
/// `UpdateFogInfo` after changing one. A second manager logs an error and only advances the clock.
class ShaderVariableManager final : public Component {
public:
    static void Describe(TypeBuilder<ShaderVariableManager>& type);

    static constexpr int MAX_POINT_NUM = 4;
    static constexpr int NOT_HAVE_EMPTY_LIGHT = -1;

    /// Takes the lowest free skill-light slot. The slots outlive managers and scenes.
    static int PopOutOnePointLight();
    /// These two log an error for a slot that does not exist.
    static void PushBackOnePointLight(int lightIdx);
    static void SetLightData(int lightIdx, Color color, Vector4 pos, Vector4 param);
    void CheckAndInitLightData();
    void UpdatePointLightInfo();

    /// Sends the fields to the shaders now.
    void UpdateFogInfo();
    void RefreshUIModelCamera();
    void EnableFog(bool enabled);

    /// Replaces the fog until `RevertFogParam`. Neither sends anything.
    void SetFogTemporary(Color fogColor1, Color fogColor2, Color fogColor3, Vector4 fogInfo, Vector4 fogDir);
    void RevertFogParam();
    /// Backs up the fog and the light, each unless it is marked, and marks them.
    void BackupOriginalFogInfo();
    /// Backs up the fog even if it is marked, and marks nothing.
    void ForceBackupOriginalFogInfo();

    static inline Ref<ShaderVariableManager> Instance;
    static inline Vector4 GrabTexMobile_TexelSize{0.25f, 0.25f, 1, 1};

    Ref<Light> _dirLight;  ///< Empty: that of the object "Directional light".
    Color _fogColor = Color::white;
    Color _fogColor2 = Color::white;
    Color _fogColor3 = Color::white;
    Color _skyboxFogColor = Color::white;
    Vector4 g_fogInfo{-50, 200, 30, 120};
    float g_fogCoef = 1;
    Vector4 _fogDir{-0.05f, 2, 1, 1};  ///< Above 1, z brightens the first fog colour and w the second.
    float g_useFog = 0;
    Color _globalSkyBoxFogColor = Color::black;
    Vector4 _globalSkyBoxFogInfo;
    Vector4 g_envInfo{1};  ///< w is overwritten with whether distortion is in use.
    Color _actorSecondLightColor{10 / 255.f, 13 / 255.f, 43 / 255.f};
    Color _actorAmbientColor = Color::white;
    Color _actorDirColor = Color::white;
    float _actorDirIntensity = 0.8f;  ///< Becomes 1 on creation, whatever the content says.
    Ref<SceneObject> _uiModelCamera;
    bool _isUpdateRealTime = false;  ///< Sends everything in every frame.
    Vector4 _weatherInfo{0, 0, 1, 1};
    Ref<Texture> _weatherCtrlTex;

    bool _isOriginalMarked = false;
    bool _isLightMarked = false;
    Color _originalFogColor1 = Color::clear;
    Color _originalFogColor2 = Color::clear;
    Color _originalFogColor3 = Color::clear;
    Vector4 _originalFogInfo;
    Vector4 _originalFogDir;
    float _originalLightIntensity = 0;
    Color _originalLightColor = Color::black;
    Color _originalAmbientColor = Color::white;

private:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    static LightData* FindSlot(int lightIdx, std::string_view caller);
    void Register();
    void FindDirectionalLight();
    void BackUpFog();
    /// Answers whether there was an unmarked light.
    bool BackUpLight();

    static inline std::array<LightData, MAX_POINT_NUM> s_Slots;
    static inline float s_ShaderTime = 0;

    bool m_IsRegistered = false;
    bool m_SlotsNamed = false;
    int m_FramesToPush = 0;
};

}  // namespace noxa
