/*
 * Gives scripts access to shared materials and textures, and lends out image-effect materials by
 * type. GetImageEffectMatByType takes one from the pool or copies a template, and RecoverEffectMat
 * puts it back for reuse. The pool keeps a queue for each type number.
 */
#include "rendering/globals/shader_common_res.h"

#include "rendering/dont_destory_self.h"

namespace noxa {

void ShaderCommonRes::Describe(TypeBuilder<ShaderCommonRes>& type) {
    using Self = ShaderCommonRes;
    // Scripts still call these two, though shaders need no preparing.
    constexpr auto nothing = [](Self&) {};
    type.StaticProperty("Instance", &Instance, Scripted)
        .Field("_uiCircleMaskMat", &Self::_uiCircleMaskMat, Stored | Scripted)
        .Field("_uiGrayMat", &Self::_uiGrayMat, Stored | Scripted)
        .Field("_meshEffectDefaultMat", &Self::_meshEffectDefaultMat, Stored | Scripted)
        .Field("_uiImgTemplateMats", &Self::_uiImgTemplateMats, Stored | Scripted)
        .Field("_shaderVariantCollection", &Self::_shaderVariantCollection, Stored | Scripted)
        .Field("_modelRenderCubeMap", &Self::_modelRenderCubeMap, Stored | Scripted)
        .Field("_rainDistorTex", &Self::_rainDistorTex, Stored | Scripted)
        .Method("Init", nothing, Scripted)
        .Method("WarmCollectionShader", nothing, Scripted)
        .Method("GetImageEffectMatByType", &Self::GetImageEffectMatByType, Scripted)
        .Method("RecoverEffectMat", &Self::RecoverEffectMat, Scripted);
}

void ShaderCommonRes::OnCreate() {
    s_Instance = this;
    Owner().AddComponent<DontDestorySelf>();
}

Material* ShaderCommonRes::GetImageEffectMatByType(int matType) {
    if (const auto found = m_Pool.find(matType); found != m_Pool.end()) {
        std::deque<Ref<Material>>& spare = found->second;
        std::erase(spare, nullptr);
        // Reuse starts only with three live spares: with two, a new copy is made. The one given
        // back longest ago goes first.
        if (spare.size() > MIN_POOL_MAT_COUNT) {
            Material* oldest = spare.front().Get();
            spare.pop_front();
            return oldest;
        }
    }
    if (matType < 0 || matType >= std::ssize(_uiImgTemplateMats) || !_uiImgTemplateMats[matType]) return nullptr;
    return &_uiImgTemplateMats[matType]->Copy();
}

void ShaderCommonRes::RecoverEffectMat(Ref<Material> material, int matType) {
    // The material keeps the property values it had. Give it back only once per loan, or two
    // borrowers could end up sharing it.
    m_Pool[matType].push_back(std::move(material));
}

}  // namespace noxa
