/*
 * Finds shaders by name, chooses which one draws and compiles its variants on demand. A shader
 * enters a shared list when it is made and leaves it when it is destroyed, and Find looks there
 * first. Keywords become the bits of a variant; Realize takes a pass and those bits, and remembers
 * the program or the failure. The same shared state holds the global values and keywords.
 */
#include "engine/gfx/shading/shader.h"

#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/gfx/device/gpu_program.h"
#include "engine/gfx/shading/built_in_shaders.h"

namespace noxa {
namespace {

struct ShaderState {
    std::vector<Shader*> loaded;  // Not handles, which would keep unused shaders from being unloaded.
    PropertyBlock globals;
    KeywordSet keywords;
};

// Searches from the back, so of two live shaders with the same name the one made last wins.
Shader* FindLoaded(std::string_view name) {
    const std::vector<Shader*>& loaded = Service<ShaderState>().loaded;
    const auto latest = std::find_if(loaded.rbegin(), loaded.rend(), [&](const Shader* shader) {
        return shader->IsAlive() && shader->Source().name == name;
    });
    return latest == loaded.rend() ? nullptr : *latest;
}

// Compares the name in the shader's source, not that of the file, so it has to load the files in
// turn until one fits.
Shader* FindInResources(std::string_view name) {
    Bundle* resources = Bundle::Resources();
    if (!resources) return nullptr;
    for (const std::string& file : resources->AssetNames(".shader")) {
        Shader* shader = resources->Load<Shader>(file);
        if (shader && shader->Source().name == name) return shader;
    }
    return nullptr;
}

// Adds a pair such as SetGlobalFloat and GetGlobalFloat. The members are template arguments, so
// the lambdas need no capture.
template <class T, auto kSet, auto kGet>
void DescribeGlobal(TypeBuilder<Shader>& type, const std::string& kind) {
    type.Static(
            "SetGlobal" + kind, [](PropertyId id, T value) { (Shader::Globals().*kSet)(id, value); }, Scripted)
        .Static(
            "GetGlobal" + kind, [](PropertyId id) { return (Shader::Globals().*kGet)(id); }, Scripted);
}

}  // namespace

struct Shader::Variant {
    int pass;
    uint64_t keywords;
    std::unique_ptr<GpuProgram> program;
};

void Shader::Describe(TypeBuilder<Shader>& type) {
    DescribeGlobal<float, &PropertyBlock::SetFloat, &PropertyBlock::GetFloat>(type, "Float");
    DescribeGlobal<int, &PropertyBlock::SetInt, &PropertyBlock::GetInt>(type, "Int");
    DescribeGlobal<Vector4, &PropertyBlock::SetVector, &PropertyBlock::GetVector>(type, "Vector");
    DescribeGlobal<Color, &PropertyBlock::SetColor, &PropertyBlock::GetColor>(type, "Color");
    DescribeGlobal<Matrix4, &PropertyBlock::SetMatrix, &PropertyBlock::GetMatrix>(type, "Matrix");
    DescribeGlobal<Ref<Texture>, &PropertyBlock::SetTexture, &PropertyBlock::GetTexture>(type, "Texture");
    type.Static("Find", &Find, Scripted)
        .Static(
            "PropertyToID", [](std::string_view name) { return PropertyId(name); }, Scripted)
        .Static(
            "EnableKeyword", [](PropertyId keyword) { GlobalKeywords().Set(keyword, true); }, Scripted)
        .Static(
            "DisableKeyword", [](PropertyId keyword) { GlobalKeywords().Set(keyword, false); }, Scripted)
        .Static(
            "IsKeywordEnabled", [](PropertyId keyword) { return GlobalKeywords().Contains(keyword); }, Scripted)
        .Field("maximumDetail", &Shader::maximumDetail, Scripted);
}

Shader* Shader::Find(std::string_view name) {
    if (Shader* loaded = FindLoaded(name)) return loaded;
    if (Shader* builtIn = BuiltInShaders::Find(name)) return builtIn;
    return FindInResources(name);
}

Shader& Shader::FromText(std::string_view text) {
    return Create<Shader>(ShaderSource::Parse(text));
}

PropertyBlock& Shader::Globals() {
    return Service<ShaderState>().globals;
}

KeywordSet& Shader::GlobalKeywords() {
    return Service<ShaderState>().keywords;
}

Shader::Shader(ShaderSource source) : m_Source(std::move(source)) {
    SetName(m_Source.name);
    for (const ShaderProperty& property : m_Source.properties) {
        // All of them go in as vectors; a float sits in x, where GetFloat reads it.
        if (property.kind != PropertyBlock::Kind::Texture) m_Defaults.SetVector(property.id, property.value);
    }
    Service<ShaderState>().loaded.push_back(this);
}

Shader::~Shader() {
    // Without the service there is no list to leave.
    if (ShaderState* state = FindService<ShaderState>()) std::erase(state->loaded, this);
}

const ShaderProperty* Shader::FindProperty(PropertyId id) const {
    const auto found = std::ranges::find(m_Source.properties, id, &ShaderProperty::id);
    return found == m_Source.properties.end() ? nullptr : &*found;
}

// Looks the fallback up at the first need, and again on each call until it is found. With details
// of 300 and 100 and a limit of 200 on both, the second draws. A fallback of detail 300 or more is
// passed over, and the shader draws itself although it is above the limit.
Shader& Shader::Simpler() {
    if (!m_Fallback && !m_Source.fallback.empty()) m_Fallback = Find(m_Source.fallback);
    // Only ever stepping down in detail keeps a ring of fallbacks from looping.
    return m_Fallback && m_Fallback->m_Source.detail < m_Source.detail ? m_Fallback->Effective() : *this;
}

// The bit is the keyword's index in the source, so the third gives 4. A keyword that the shader
// does not test gives 0 and so causes no extra variant. The parser allows at most 64, which keeps
// the shift in range.
uint64_t Shader::VariantOf(PropertyId keyword) const {
    const auto found = std::ranges::find(m_Source.keywords, keyword);
    return found == m_Source.keywords.end() ? 0 : uint64_t{1} << (found - m_Source.keywords.begin());
}

uint64_t Shader::VariantOf(const KeywordSet& keywords) const {
    uint64_t variant = 0;
    for (const PropertyId keyword : keywords.Items()) variant |= VariantOf(keyword);
    return variant;
}

// A failure is stored too, as a null program, so the same combination is not compiled again at
// each draw. The pointer stays good when the list grows, since a unique_ptr holds the program.
GpuProgram* Shader::Realize(int pass, uint64_t variant) {
    for (const Variant& known : m_Variants) {
        if (known.pass == pass && known.keywords == variant) return known.program.get();
    }
    std::unique_ptr<GpuProgram> program;
    try {
        program = std::make_unique<GpuProgram>(m_Source, pass, variant);
    } catch (const Error& fault) {
        // One flag serves the whole shader: after the first fault, those of other passes and
        // variants are not logged.
        if (!std::exchange(m_FaultReported, true)) {
            Log::Error("Pass {0} of the shader \"{1}\" does not compile: {2}", pass, m_Source.name, fault.what());
        }
    }
    return m_Variants.emplace_back(pass, variant, std::move(program)).program.get();
}

void ShaderVariantCollection::Describe(TypeBuilder<ShaderVariantCollection>& type) {
    type.Field("shaders", &ShaderVariantCollection::shaders, Stored);
}

}  // namespace noxa
