#pragma once

#include "engine/gfx/shading/property_id.h"

namespace noxa {

/// What terrain and grass give their shaders, beside the engine's `shader_ids`.
struct ET_ShaderID {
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
