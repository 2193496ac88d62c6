#pragma once

#include "engine/gfx/shading/property_id.h"
#include "engine/math/color.h"

namespace noxa {

class Shader;
class Texture2D;

/// The property names and keywords that the render features share with their shaders.
struct ShaderDefine {
    /// Looked up on every call; null if the content has none.
    static Shader* HudShader();
    /// Shared, and made again if it was destroyed.
    static Texture2D& BlackTexture();
    /// 4 by 4 pixels of one colour, which are kept on the device only.
    static Texture2D& CreateTexture2D(Color32 color);

    static inline const PropertyId RenderFace{"_Cull"};
    static inline const PropertyId SurfaceType{"_Surface"};
    static inline const PropertyId BaseMap{"_BaseMap"};
    static inline const PropertyId BumpMap{"_BumpMap"};
    static inline const PropertyId EmissionMap{"_EmissionMap"};
    static inline const PropertyId SpecGlossMap{"_SpecGlossMap"};
    static inline const PropertyId EmissionKey{"_Emission"};

    static inline const PropertyId waterCausticsKey{"_WATERCAUSTICS"};
    static inline const PropertyId waterCausticsCol{"_WaterCaustics_Col"};
    static inline const PropertyId waterCausticsArg{"_WaterCaustics_Arg"};
    static inline const PropertyId waterCausticsTex{"_WaterCaustics_Tex"};

    static inline const PropertyId postSource{"_BlitTex"};
    static inline const PropertyId rippleKey{"_RIPPLE"};
    static inline const PropertyId rippleParams1{"_Ripple_Params1"};
    static inline const PropertyId rippleParams2{"_Ripple_Params2"};
    static inline const PropertyId colorMaskKey{"_COLORMASK"};
    static inline const PropertyId colorMaskIntensity{"_Intensity"};
    static inline const PropertyId colorMaskTargetColor{"_TargetColor"};
    static inline const PropertyId radialBlurKey{"_RADIALBLUR"};
    static inline const PropertyId radialBlurParam1{"_RadialBlurParam1"};
    static inline const PropertyId radialBlurParam2{"_RadialBlurParam2"};
    static inline const PropertyId highlightBackFactor{"_HighlightBackFactor"};
    static inline const PropertyId highlightBlendFactor{"_HighlightBlendFactor"};

    static inline const PropertyId srcBlend{"_SrcBlend"};
    static inline const PropertyId dstBlend{"_DstBlend"};
    static inline const PropertyId srcBlendAlpha{"_SrcBlendAlpha"};
    static inline const PropertyId dstBlendAlpha{"_DstBlendAlpha"};
    static inline const PropertyId zTest{"_ZTest"};
    static inline const PropertyId cameraCrossFade{"_CameraCrossFade"};
};

}  // namespace noxa
