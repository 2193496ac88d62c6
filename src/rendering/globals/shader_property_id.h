#pragma once

#include "engine/gfx/shading/property_id.h"

namespace noxa {

/// The global values that the world's shaders read. Their spellings are a contract with the content.
struct ShaderPropertyID {
    /// The engine keeps the table of names, so each is converted once.
    static PropertyId GetID(std::string_view key) { return key; }

    static inline const PropertyId g_fogColor{"g_fogColor"};
    static inline const PropertyId g_fogColor2{"g_fogColor2"};
    static inline const PropertyId g_fogColor3{"g_fogColor3"};
    static inline const PropertyId g_skyboxFogColor{"g_skyboxFogColor"};
    static inline const PropertyId g_useFog{"g_useFog"};
    static inline const PropertyId g_fogCoef{"g_fogCoef"};
    static inline const PropertyId g_fogInfo{"g_fogInfo"};
    static inline const PropertyId g_fogDir{"g_fogDir"};
    static inline const PropertyId g_actorSecondLightColor{"g_actorSecondLightColor"};
    static inline const PropertyId g_actorAmbient{"g_actorAmbient"};
    static inline const PropertyId g_actorDirColor{"g_actorDirColor"};
    static inline const PropertyId g_actorDirIntensity{"g_actorDirIntensity"};
    static inline const PropertyId g_envInfo{"g_envInfo"};
    static inline const PropertyId g_weatherInfo{"g_weatherInfo"};
    static inline const PropertyId g_weatherCtrlTex{"g_weatherCtrlTex"};
    static inline const PropertyId g_pointColor{"g_pointCoor"};  ///< Shaders spell it so.
    static inline const PropertyId g_pointParams{"g_pointParams"};
    static inline const PropertyId g_scenePointColor{"g_scenePointColor"};
    static inline const PropertyId g_scenePointParam{"g_scenePointParam"};
};

}  // namespace noxa
