#pragma once

#include "engine/gfx/shading/material.h"
#include "engine/scene/component.h"

namespace noxa {

/// Makes a material follow the `ShaderManager`'s tier: when it starts, and whenever all are changed.
class AutoChangeMaterial final : public Component {
public:
    static void Describe(TypeBuilder<AutoChangeMaterial>& type);

    /// Takes the shared material of its object's renderer, as one of the highest tier.
    void InitShaderHashCode();
    bool CheckIfNeedChangeShader() const;
    void ChangeQuality();
    void DoChangeQuality(int newQuality, Ref<Shader> newQualityShader, int newShaderHashCode);

    int nowShaderHashCode = 0;  ///< Need not be right: the material's own shader is asked next.
    int nowQuality = 3;
    Ref<Material> mat;

private:
    void Start() override { ChangeQuality(); }
};

/// The scene shaders in three tiers, from 1 (low) to 3 (high). One position in the tiers' lists is one family.
class ShaderManager : public std::enable_shared_from_this<ShaderManager> {
public:
    static void Describe(TypeBuilder<ShaderManager>& type);

    static ShaderManager& Instance();
    static int HashOf(const Shader& shader);

    ShaderManager() { Init(); }
    /// Goes to the highest tier, and appends the built-in families.
    void Init();

    /// Does nothing for an empty shader.
    void AddShader(std::vector<Ref<Shader>>& shaderList, std::vector<int>& shaderHashList, Ref<Shader> shader);
    /// A shader that is not found is logged and leaves an empty place, so that the families stay aligned.
    bool AddLowShader(std::string_view shaderName) { return AddByName(m_Tiers[0], shaderName, "AddLowShader"); }
    bool AddMidShader(std::string_view shaderName) { return AddByName(m_Tiers[1], shaderName, "AddMidShader"); }
    bool AddHighShader(std::string_view shaderName) { return AddByName(m_Tiers[2], shaderName, "AddHighShader"); }

    /// The position of a hash in a tier, or -1.
    int GetArrIdx(int nowShaderHashCode, int nowQuality) const;
    bool CheckIsHighQualityShader(const Shader& shader) const;

    /// Gives the shared material its family's shader of that tier, if there is one. Its values stay.
    void ChangeShader(AutoChangeMaterial& acm, int toQuality) const;
    /// Sets the tier, and changes the materials of all active objects.
    void ChangeAllQuality(int newQuality);

    static inline int renderQuality = 0;  ///< 0 until the first manager is made.

private:
    struct Tier {
        std::vector<Ref<Shader>> shaders;
        std::vector<int> hashes;
    };

    template <size_t kIndex>
    static void DescribeTier(TypeBuilder<ShaderManager>& type, const std::string& prefix);
    static bool AddByName(Tier& tier, std::string_view shaderName, std::string_view caller);
    const Tier* FindTier(int quality) const;

    std::array<Tier, 3> m_Tiers;
};

}  // namespace noxa
