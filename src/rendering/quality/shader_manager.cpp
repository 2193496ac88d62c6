/*
 * Switches materials between shader tiers 1 to 3. A component compares the tier it recorded with
 * the static `renderQuality`; if they differ, the manager looks up the component's shader in the
 * recorded tier and gives it the shader at the same position of the new one. This rests on
 * parallel lists: a shader and its hash share a position within a tier, and a family shares one
 * across the tiers. The shader is set on the material itself, so whatever shares that material
 * changes along.
 */
#include "rendering/quality/shader_manager.h"

#include "engine/core/hash.h"
#include "engine/core/service.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

constexpr int kHighestTier = 3;

/// The low and the middle tier share their shaders.
struct Family {
    const char* plain;
    const char* rich;
};
// The order here decides the positions: in a new manager the first family gets 0 and the second 1,
// in each of the three tiers.
constexpr Family kFamilies[] = {
    {"QLV_Shaders/Scene/WuJian/WuJian Lit(VF)", "QLV_Shaders/Scene/WuJian/CubeMap_WuJian"},
    {"QLV_Shaders/Scene/DiBiao/DiBiao Lit", "QLV_Shaders/Scene/DiBiao/DiBiao_LightCtrl"},
};

// Holds the manager by `shared_ptr`, since `shared_from_this` needs an object that one owns.
struct SharedManager {
    std::shared_ptr<ShaderManager> manager = std::make_shared<ShaderManager>();
};

}  // namespace

void AutoChangeMaterial::Describe(TypeBuilder<AutoChangeMaterial>& type) {
    using Self = AutoChangeMaterial;
    type.Field("nowShaderHashCode", &Self::nowShaderHashCode, Stored | Scripted)
        .Field("nowQuality", &Self::nowQuality, Stored | Scripted)
        .Field("mat", &Self::mat, Stored | Scripted)
        .Method("InitShaderHashCode", &Self::InitShaderHashCode, Scripted)
        .Method("CheckIfNeedChangeShader", &Self::CheckIfNeedChangeShader, Scripted)
        .Method("ChangeQuality", &Self::ChangeQuality, Scripted)
        .Method("DoChangeQuality", &Self::DoChangeQuality, Scripted);
}

void AutoChangeMaterial::InitShaderHashCode() {
    const Renderer* renderer = Owner().GetComponent<Renderer>();
    Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    if (!material || !material->GetShader()) return;
    nowShaderHashCode = ShaderManager::HashOf(*material->GetShader());
    nowQuality = kHighestTier;
    mat = material;
}

bool AutoChangeMaterial::CheckIfNeedChangeShader() const {
    return nowQuality != ShaderManager::renderQuality && mat;
}

void AutoChangeMaterial::ChangeQuality() {
    // While no manager exists `renderQuality` is 0, so a material recorded at tier 3 passes this
    // check and is then handled with the 3 that `Init` sets.
    if (!CheckIfNeedChangeShader()) return;
    // Making the manager sets the tier, so that is read afterwards.
    const ShaderManager& manager = ShaderManager::Instance();
    manager.ChangeShader(*this, ShaderManager::renderQuality);
}

void AutoChangeMaterial::DoChangeQuality(int newQuality, Ref<Shader> newQualityShader, int newShaderHashCode) {
    nowShaderHashCode = newShaderHashCode;
    nowQuality = newQuality;
    if (mat) mat->SetShader(std::move(newQualityShader));
}

// The tier index is a template argument, so that the lambdas can use it without a capture. The
// prefix "low" gives `lowShaderArr` and `lowShaderHashArr`; setting one leaves the other list as
// it is.
template <size_t kIndex>
void ShaderManager::DescribeTier(TypeBuilder<ShaderManager>& type, const std::string& prefix) {
    using Shaders = std::vector<Ref<Shader>>;
    using Hashes = std::vector<int>;
    constexpr auto shaders = [](ShaderManager& self) -> Shaders& { return self.m_Tiers[kIndex].shaders; };
    constexpr auto hashes = [](ShaderManager& self) -> Hashes& { return self.m_Tiers[kIndex].hashes; };
    constexpr auto setShaders = [](ShaderManager& self, Shaders all) { self.m_Tiers[kIndex].shaders = std::move(all); };
    constexpr auto setHashes = [](ShaderManager& self, Hashes all) { self.m_Tiers[kIndex].hashes = std::move(all); };
    type.Property(prefix + "ShaderArr", shaders, setShaders, Scripted)
        .Property(prefix + "ShaderHashArr", hashes, setHashes, Scripted);
}

void ShaderManager::Describe(TypeBuilder<ShaderManager>& type) {
    using Self = ShaderManager;
    DescribeTier<0>(type, "low");
    DescribeTier<1>(type, "mid");
    DescribeTier<2>(type, "high");
    constexpr auto nothing = [](Self&) {};
    type.Constructor<>()
        .StaticProperty("Instance", &Instance, Scripted)
        .StaticField("renderQuality", &renderQuality, Scripted)
        .Method("Init", &Self::Init, Scripted)
        .Method("AddShader", &Self::AddShader, Scripted)
        .Method("AddLowShader", &Self::AddLowShader, Scripted)
        .Method("AddMidShader", &Self::AddMidShader, Scripted)
        .Method("AddHighShader", &Self::AddHighShader, Scripted)
        .Method("GetArrIdx", &Self::GetArrIdx, Scripted)
        .Method("CheckIsHighQualityShader", &Self::CheckIsHighQualityShader, Scripted)
        .Method("ChangeShader", &Self::ChangeShader, Scripted)
        .Method("ChangeAllQuality", &Self::ChangeAllQuality, Scripted)
        .Method("OutPutAllShaderHash", nothing, Scripted);
}

ShaderManager& ShaderManager::Instance() {
    return *Service<SharedManager>().manager;
}

int ShaderManager::HashOf(const Shader& shader) {
    return StableHash32(shader.Name());
}

// Runs in the constructor, so each new manager puts the static tier back to 3. Calling it again
// appends the families once more, but lookups still find the first positions.
void ShaderManager::Init() {
    renderQuality = kHighestTier;
    for (const Family& family : kFamilies) AddLowShader(family.plain);
    for (const Family& family : kFamilies) AddMidShader(family.plain);
    for (const Family& family : kFamilies) AddHighShader(family.rich);
}

void ShaderManager::AddShader(std::vector<Ref<Shader>>& shaderList, std::vector<int>& shaderHashList,
                              Ref<Shader> shader) {
    if (!shader) return;
    // The hash is taken first, since the move below empties `shader`.
    shaderHashList.push_back(HashOf(*shader));
    shaderList.push_back(std::move(shader));
}

bool ShaderManager::AddByName(Tier& tier, std::string_view shaderName, std::string_view caller) {
    Shader* shader = Shader::Find(shaderName);
    if (!shader) Log::Error("{0} fail, shaderName = {1}", caller, shaderName);
    tier.shaders.emplace_back(shader);
    tier.hashes.push_back(StableHash32(shaderName));
    return shader != nullptr;
}

// Tier 1 is index 0 and tier 3 is index 2; 0, negative numbers and anything above 3 give null.
const ShaderManager::Tier* ShaderManager::FindTier(int quality) const {
    return quality >= 1 && quality <= kHighestTier ? &m_Tiers[quality - 1] : nullptr;
}

int ShaderManager::GetArrIdx(int nowShaderHashCode, int nowQuality) const {
    const Tier* tier = FindTier(nowQuality);
    if (!tier) return -1;
    const auto found = std::ranges::find(tier->hashes, nowShaderHashCode);
    return found == tier->hashes.end() ? -1 : static_cast<int>(found - tier->hashes.begin());
}

bool ShaderManager::CheckIsHighQualityShader(const Shader& shader) const {
    return GetArrIdx(HashOf(shader), kHighestTier) >= 0;
}

void ShaderManager::ChangeShader(AutoChangeMaterial& acm, int toQuality) const {
    const Tier* tier = FindTier(toQuality);
    if (!tier || !acm.mat) return;

    // Example: the second family's rich shader, recorded at tier 3, gives position 1, and in tier
    // 1 that position holds its plain shader. If the recorded hash is not in the recorded tier,
    // the material's current shader is looked up there instead.
    int family = GetArrIdx(acm.nowShaderHashCode, acm.nowQuality);
    if (family < 0 && acm.mat->GetShader()) family = GetArrIdx(HashOf(*acm.mat->GetShader()), acm.nowQuality);
    // Scripts can edit either list by itself.
    if (family < 0 || family >= std::min(std::ssize(tier->shaders), std::ssize(tier->hashes))) return;
    // An empty place leaves both the shader and the recorded tier alone, so a later change still
    // searches the tier the material is in.
    if (tier->shaders[family]) acm.DoChangeQuality(toQuality, tier->shaders[family], tier->hashes[family]);
}

void ShaderManager::ChangeAllQuality(int newQuality) {
    // Set before the loop, because each `ChangeQuality` compares with it and takes its target from
    // it. A number outside 1 to 3 is stored too, but `ChangeShader` then leaves the materials
    // alone.
    renderQuality = newQuality;
    for (AutoChangeMaterial* acm : SceneObject::FindAll<AutoChangeMaterial>()) acm->ChangeQuality();
}

}  // namespace noxa
