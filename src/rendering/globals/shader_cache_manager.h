#pragma once

#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/material.h"
#include "engine/scene/component.h"

namespace noxa {

/// Keeps shaders and materials loaded by holding them. The first one to start survives scene loads.
class ShaderCacheManager final : public Component {
public:
    static void Describe(TypeBuilder<ShaderCacheManager>& type);

    /// Unless it holds one of that name already.
    void AddShader(Shader& shader);

    static inline Ref<ShaderCacheManager> Instance;

    Ref<Texture2D> _cameraEffectsTex;
    std::vector<Ref<Shader>> _sceneShaderList;
    std::vector<Ref<Material>> _sceneMatList;
    std::vector<Ref<Shader>> _abShaderList;

private:
    void Start() override;
};

}  // namespace noxa
