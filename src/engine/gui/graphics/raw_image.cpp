/*
 * Draws a texture as one quad with freely chosen texture coordinates.
 */
#include "engine/gui/graphics/raw_image.h"

#include "engine/gfx/resources/texture.h"

namespace noxa {

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    type.Property("texture", &RawImage::GetTexture, &RawImage::SetTexture, Stored | Scripted)
        .Property("uvRect", &RawImage::UvRect, &RawImage::SetUvRect, Stored | Scripted);
}

Texture* RawImage::GetTexture() const {
    return m_Texture.Get();
}

void RawImage::SetTexture(Ref<Texture> texture) {
    // The quad does not depend on the texture, so the mesh is kept.
    if (Assign(m_Texture, std::move(texture))) SetMaterialDirty();
}

void RawImage::SetUvRect(Rect uv) {
    if (Assign(m_UvRect, uv)) SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    // A negative size in `m_UvRect` mirrors the picture, hence the absolute value: 256 texels at
    // -0.5 give 128.
    if (m_Texture) SetFixedSize(glm::round(m_Texture->Size() * glm::abs(m_UvRect.Size())));
}

void RawImage::OnPopulateMesh(VertexBuilder& mesh) {
    mesh.AddRect(PixelAdjustedRect(), Color32::From(GetColor()), m_UvRect);
}

}  // namespace noxa
