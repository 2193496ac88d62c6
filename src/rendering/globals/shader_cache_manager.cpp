/*
 * Holds references to shaders and materials, some stored with the component and others added at
 * run time through AddShader.
 */
#include "rendering/globals/shader_cache_manager.h"

#include "rendering/dont_destory_self.h"

namespace noxa {

void ShaderCacheManager::Describe(TypeBuilder<ShaderCacheManager>& type) {
    type.Field("_cameraEffectsTex", &ShaderCacheManager::_cameraEffectsTex, Stored)
        .Field("_sceneShaderList", &ShaderCacheManager::_sceneShaderList, Stored)
        .Field("_sceneMatList", &ShaderCacheManager::_sceneMatList, Stored);
}

void ShaderCacheManager::Start() {
    // A later instance leaves Instance alone and gets no DontDestorySelf.
    if (Instance) return;
    Instance = this;
    Owner().GetOrAddComponent<DontDestorySelf>();
}

void ShaderCacheManager::AddShader(Shader& shader) {
    // Names are compared only within _abShaderList, and empty references are passed over.
    const auto isNamesake = [&](const Ref<Shader>& held) { return held && held->Name() == shader.Name(); };
    if (std::ranges::none_of(_abShaderList, isNamesake)) _abShaderList.emplace_back(shader);
}

}  // namespace noxa
