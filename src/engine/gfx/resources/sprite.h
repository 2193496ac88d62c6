#pragma once

#include "engine/gfx/resources/texture.h"

namespace noxa {

/// A rectangle of a texture. Lengths are in pixels; edges are in the order left, bottom, right, top.
class Sprite final : public Asset {
public:
    static void Describe(TypeBuilder<Sprite>& type);

    static Sprite& Of(Texture& texture, Rect rect, Vector2 pivot = Vector2(0.5f), float pixelsPerUnit = 100);

    /// The size of the picture before its transparent edges were cut off.
    Vector2 FullSize() const { return rect.Size() + Vector2(padding.x + padding.z, padding.y + padding.w); }
    /// `rect` in texture coordinates; empty without a texture.
    Rect Uv() const;

    Ref<Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f};  ///< As a fraction of the size.
    float pixelsPerUnit = 100;
    Vector4 border;   ///< The edges that do not stretch when it is sliced.
    Vector4 padding;  ///< The transparent edges that were cut off and are not in `rect`.
};

}  // namespace noxa
