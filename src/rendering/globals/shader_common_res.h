#pragma once

#include <deque>
#include <map>

#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/material.h"
#include "engine/scene/component.h"

namespace noxa {

/// The materials and textures that shaders share, and the pool of the interface's image-effect materials. It
/// survives scene loads.
class ShaderCommonRes final : public Component {
public:
    static void Describe(TypeBuilder<ShaderCommonRes>& type);

    /// The one that was created last, or null.
    static ShaderCommonRes* Instance() { return s_Instance.Get(); }

    /// A material that was given back, or a new copy of the type's template. Null for a type without one.
    Material* GetImageEffectMatByType(int matType);
    void RecoverEffectMat(Ref<Material> material, int matType);

    Ref<Material> _uiCircleMaskMat;
    Ref<Material> _uiGrayMat;
    Ref<Material> _meshEffectDefaultMat;
    std::vector<Ref<Material>> _uiImgTemplateMats;  ///< By type.
    Ref<ShaderVariantCollection> _shaderVariantCollection;
    Ref<Cubemap> _modelRenderCubeMap;
    Ref<Texture> _rainDistorTex;

private:
    void OnCreate() override;

    static constexpr size_t MIN_POOL_MAT_COUNT = 2;
    static inline Ref<ShaderCommonRes> s_Instance;

    std::map<int, std::deque<Ref<Material>>> m_Pool;
};

}  // namespace noxa
