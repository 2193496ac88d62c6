#pragma once

#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/texture.h"
#include "engine/math/geometry.h"

namespace noxa {

/// The look of a lens flare: pictures from one atlas, strung along the line from the source through the view's middle.
class FlareForPipeline final : public Asset {
public:
    /// How the atlas is divided. Its images count from the top left.
    enum class FlareType { _1Large4Small, _1Large2Medium8Small, _1Texture, _2x2Grid, _3x3Grid, _4x4Grid };

    struct FlareElement {
        static void Describe(TypeBuilder<FlareElement>& type);

        int m_ImageIndex = 0;
        float m_Position = 0;
        float m_Size = 0.5f;
        Color m_Color = Color::white;  ///< Its alpha is not used.
        bool m_UseLightColor = true;
        bool m_Rotate = false;
        bool m_Zoom = true;  ///< Only kept.
        bool m_Fade = true;
    };

    static void Describe(TypeBuilder<FlareForPipeline>& type);

    /// An image's part of the atlas, with y downwards. One beyond the last lies outside 0 to 1.
    Rect CalculateFlareGetUVCoords(int imageIndex) const;
    /// A quad for each element, with all corners at the origin; docs/rendering.md lists what the shader is given.
    void BuildMesh(MeshData& mesh) const;

    Ref<Texture> m_FlareTexture;
    FlareType m_TextureLayout = FlareType::_1Large4Small;
    std::vector<FlareElement> m_Elements;
    bool m_UseFog = true;
};
void Describe(TypeBuilder<FlareForPipeline::FlareType>& type);

}  // namespace noxa
