/*
 * Names the shader properties that the terrain and grass code fills in, so that drawing code
 * shares one set of ids instead of repeating strings.
 */
#pragma once

#include "engine/gfx/shading/property_id.h"

namespace noxa {

/// What terrain and grass give their shaders; the lightmap's and the main texture's are the engine's own.
struct ET_ShaderID {
    // These five are references, so they are the engine's own id objects and not second ones made
    // from the same names.
    static inline const PropertyId& Lightmap = shader_ids::kLightmap;
    static inline const PropertyId& LightmapInd = shader_ids::kLightmapDirection;
    static inline const PropertyId& ShadowMask = shader_ids::kShadowMask;
    static inline const PropertyId& LightmapST = shader_ids::kLightmapScaleOffset;
    static inline const PropertyId& MainTex = shader_ids::kMainTex;
    // From here on the ids are made here; being inline, each exists once in the program however
    // many sources include it.
    static inline const PropertyId WaveAndDistance{"_WaveAndDistance"};
    static inline const PropertyId CameraPosition{"_CameraPosition"};
    static inline const PropertyId CameraRight{"_CameraRight"};
    static inline const PropertyId CameraUp{"_CameraUp"};
    static inline const PropertyId WavingTint{"_WavingTint"};
    static inline const PropertyId Cutoff{"_Cutoff"};
    static inline const PropertyId SplatRendererDatas{"_SplatRendererDatas"};
    static inline const PropertyId SplatTilingOffsets{"_SplatTilingOffsets"};
};

}  // namespace noxa
