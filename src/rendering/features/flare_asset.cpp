/*
 * Turns a flare's description into data for drawing. `BuildMesh` walks the elements, asks
 * `CalculateFlareGetUVCoords` for each one's part of the atlas, and packs the remaining settings
 * into vertex channels. The corners carry no positions, so the shader has to place them from those
 * channels.
 */
#include "rendering/features/flare_asset.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void Describe(TypeBuilder<FlareForPipeline::FlareType>& type) {
    using enum FlareForPipeline::FlareType;
    type.Constant("_1Large4Small", _1Large4Small)
        .Constant("_1Large2Medium8Small", _1Large2Medium8Small)
        .Constant("_1Texture", _1Texture)
        .Constant("_2x2Grid", _2x2Grid)
        .Constant("_3x3Grid", _3x3Grid)
        .Constant("_4x4Grid", _4x4Grid);
}

void FlareForPipeline::FlareElement::Describe(TypeBuilder<FlareElement>& type) {
    type.Field("m_ImageIndex", &FlareElement::m_ImageIndex, Stored)
        .Field("m_Position", &FlareElement::m_Position, Stored)
        .Field("m_Size", &FlareElement::m_Size, Stored)
        .Field("m_Color", &FlareElement::m_Color, Stored)
        .Field("m_UseLightColor", &FlareElement::m_UseLightColor, Stored)
        .Field("m_Rotate", &FlareElement::m_Rotate, Stored)
        .Field("m_Zoom", &FlareElement::m_Zoom, Stored)
        .Field("m_Fade", &FlareElement::m_Fade, Stored);
}

void FlareForPipeline::Describe(TypeBuilder<FlareForPipeline>& type) {
    type.Field("m_FlareTexture", &FlareForPipeline::m_FlareTexture, Stored)
        .Field("m_TextureLayout", &FlareForPipeline::m_TextureLayout, Stored)
        .Field("m_Elements", &FlareForPipeline::m_Elements, Stored)
        .Field("m_UseFog", &FlareForPipeline::m_UseFog, Stored);
}

Rect FlareForPipeline::CalculateFlareGetUVCoords(int imageIndex) const {
    // Half a texel, which keeps filtering from picking up the neighbouring image. Without a
    // texture there is no inset.
    const Vector2 inset = m_FlareTexture ? m_FlareTexture->TexelSize() / 2.f : Vector2();
    // Cells count row by row from `origin`: with two columns, cell 3 is in column 1 of row 1.
    const auto cellOf = [&](Vector2 origin, Vector2 size, int64_t columns, int64_t cell) {
        const Vector2 min = origin + size * Vector2(cell % columns, cell / columns);
        return Rect::MinMax(min + inset, min + size - inset);
    };
    // Widened so that the subtractions below cannot overflow, even for the smallest `int`.
    const int64_t index = imageIndex;

    switch (m_TextureLayout) {
        case FlareType::_1Large4Small:
            // Image 0 fills the upper half and images 1 to 4 share the lower one. Image 4 becomes
            // cell 3, which starts at (0.5, 0.75) before the inset.
            return index == 0 ? cellOf({}, {1, 0.5f}, 1, 0) : cellOf({0, 0.5f}, {0.5f, 0.25f}, 2, index - 1);
        case FlareType::_1Large2Medium8Small: {
            // These three are inset at their far corner only; atlases were drawn to suit that.
            constexpr Rect kLarger[] = {{0, 0, 1, 0.5f}, {0, 0.5f, 0.5f, 0.25f}, {0, 0.75f, 0.5f, 0.25f}};
            if (index >= 0 && index < 3) return Rect::MinMax(kLarger[index].Min(), kLarger[index].Max() - inset);
            // Images 3 to 10 fill the lower right quarter in two columns. Image 10 becomes cell 7,
            // column 1 of row 3, and starts at (0.75, 0.875).
            return cellOf(Vector2(0.5f), {0.25f, 0.125f}, 2, index - 3);
        }
        default: {
            // Relies on the order of the enum: `_1Texture` is 2 and gives one cell per side,
            // `_4x4Grid` is 5 and gives four. The lower bound keeps `side` at 1 or more, so a
            // negative stored value cannot cause a division by zero.
            const int side = std::max(static_cast<int>(m_TextureLayout), 2) - 1;
            return cellOf({}, Vector2(1.f / side), side, index);
        }
    }
}

void FlareForPipeline::BuildMesh(MeshData& mesh) const {
    mesh.Clear();
    for (const FlareElement& element : m_Elements) {
        const Rect image = CalculateFlareGetUVCoords(element.m_ImageIndex);
        // The atlas rectangle has y downwards, while the mesh's coordinates have it upwards.
        const float left = image.x, right = image.Max().x, top = 1 - image.y, bottom = 1 - image.Max().y;
        // The two switches travel as 0 or 1.
        const Vector4 placement(element.m_Position, element.m_Size, element.m_Rotate, element.m_UseLightColor);

        // Taken before the corners are added, so it is the index of this quad's first corner: 0,
        // 4, 8 and so on.
        const auto first = static_cast<uint32_t>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), 4, Vector3());
        // The third component numbers the corner, since the positions are all equal and cannot
        // tell corners apart.
        mesh.uvs[0].insert(mesh.uvs[0].end(),
                           {{right, top, 0, 1}, {left, top, 1, 1}, {left, bottom, 2, 1}, {right, bottom, 3, 1}});
        mesh.uvs[1].insert(mesh.uvs[1].end(), 4, placement);
        // Alpha carries the fade switch, 0 or 1, in place of the colour's own alpha.
        mesh.colors.insert(mesh.colors.end(), 4, Color32::From(element.m_Color.Linear().WithAlpha(element.m_Fade)));
        mesh.AddQuadIndices(first);
    }
}

}  // namespace noxa
