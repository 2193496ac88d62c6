/*
 * Makes sprites from a rectangle of a texture and turns that rectangle from pixels into texture
 * coordinates.
 */
#include "engine/gfx/resources/sprite.h"

namespace noxa {

void Sprite::Describe(TypeBuilder<Sprite>& type) {
    type.Field("texture", &Sprite::texture, Stored | Scripted | ReadOnly)
        .Field("rect", &Sprite::rect, Stored | Scripted | ReadOnly)
        .Field("pivot", &Sprite::pivot, Stored | Scripted | ReadOnly)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit, Stored | Scripted | ReadOnly)
        .Field("border", &Sprite::border, Stored | Scripted | ReadOnly)
        .Field("padding", &Sprite::padding, Stored | Scripted | ReadOnly)
        .Static("Create", &Of, Scripted)
        .Defaults(Vector2(0.5f), 100.f);
}

// `border` and `padding` are not set here and keep their initial values.
Sprite& Sprite::Of(Texture& texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    Sprite& sprite = Create<Sprite>();
    sprite.texture = texture;
    sprite.rect = rect;
    sprite.pivot = pivot;
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Rect Sprite::Uv() const {
    // Worked out at each call, so it follows the texture's present size. In a texture of 128 by
    // 64, pixels (32, 0) to (64, 32) become (0.25, 0) to (0.5, 0.5).
    return texture ? Rect::MinMax(rect.Min() / texture->Size(), rect.Max() / texture->Size()) : Rect{};
}

}  // namespace noxa
