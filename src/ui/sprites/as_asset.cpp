/*
 * Describes the stored content of an atlas asset: its list of textures and its list of sprites.
 */
#include "ui/sprites/as_asset.h"

#include "engine/gfx/resources/texture.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void SpriteAtlasData::Describe(TypeBuilder<SpriteAtlasData>& type) {
    type.Field("textures", &SpriteAtlasData::textures, Stored).Field("sprites", &SpriteAtlasData::sprites, Stored);
}

}  // namespace noxa
