/*
 * Finds the HUD shader by name and builds small single-colour textures, the shared black one among
 * them.
 */
#include "rendering/globals/shader_define.h"

#include "engine/gfx/resources/shared_asset.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/shader.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

Shader* ShaderDefine::HudShader() {
    return Shader::Find("Noxa/UI/Hud");
}

Texture2D& ShaderDefine::BlackTexture() {
    // The black is opaque, with an alpha of 255.
    return SharedAsset("BlackTexture", []() -> Texture2D& { return CreateTexture2D({0, 0, 0, 255}); });
}

Texture2D& ShaderDefine::CreateTexture2D(Color32 color) {
    Texture2D& texture = Create<Texture2D>(Picture(4, 4, color));
    texture.Apply(true);
    return texture;
}

}  // namespace noxa
