/*
 * Implements the material's lookup, copying, comparison and registration with the type system.
 * Reads of numbers go through `GetVector`, which picks between the material's own block of values
 * and the shader's defaults, while writes touch only the own block. Texture scale and offset have
 * no storage of their own: they are two halves of one vector value, found by a name derived from
 * the texture's. Drawing code can ask `DrawsAlike` whether two materials may share an instanced
 * draw, and that answer rests on the same stored entries that `Describe` exposes for saving.
 */
#include "engine/gfx/shading/material.h"

#include "engine/gfx/resources/shared_asset.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "engine/gfx/shading/value_methods.h"

namespace noxa {
namespace {

// Scale sits in x and y, offset in z and w, so this leaves texture coordinates unchanged.
constexpr Vector4 kNoTiling{1, 1, 0, 0};

// "_BumpMap" gives "_BumpMap_ST". The main texture's id is kept in a static, which spares the
// commonest lookup from building a string.
PropertyId TilingId(PropertyId texture) {
    static const PropertyId kMainTiling("_MainTex_ST");
    return texture == shader_ids::kMainTex ? kMainTiling : PropertyId(texture.Name() + "_ST");
}

// The check comes first because `GetVector` yields zero for a value nobody set or declared, and a
// zero scale would squeeze the whole texture into one point.
Vector4 TilingOf(const Material& material, PropertyId texture) {
    const PropertyId id = TilingId(texture);
    return material.Values().Has(id) || material.HasProperty(id) ? material.GetVector(id) : kNoTiling;
}

/// Content gives the values of one kind as an object of names.
template <class T, PropertyBlock::Kind kKind, auto kGet, auto kSet>
void DescribeStoredValues(TypeBuilder<Material>& type, std::string_view name) {
    using Values = std::map<std::string, T>;
    type.Property(
        name,
        [](const Material& material) {
            Values values;
            // Walks only what was set on this material, so shader defaults are not written out and
            // later changes to them still reach it.
            for (const PropertyBlock::Entry& entry : material.Values().Entries()) {
                if (entry.kind == kKind) values[entry.id.Name()] = (material.*kGet)(entry.id);
            }
            return values;
        },
        [](Material& material, const Values& values) {
            // Sets the given names and leaves other values in place; nothing is removed first.
            for (const auto& [property, value] : values) (material.*kSet)(property, value);
        },
        Stored);
}

std::vector<std::string> KeywordNames(const Material& material) {
    std::vector<std::string> names;
    for (const PropertyId keyword : material.Keywords().Items()) names.push_back(keyword.Name());
    return names;
}

// Clearing first makes the list replace the enabled keywords instead of adding to them.
void SetKeywordNames(Material& material, const std::vector<std::string>& names) {
    material.ClearKeywords();
    for (const std::string& name : names) material.EnableKeyword(name);
}

}  // namespace

// "color", "mainTexture" and "mainTextureOffset" are scripted but not stored, since they are views
// of values that the "colors", "textures" and "vectors" objects already hold.
void Material::Describe(TypeBuilder<Material>& type) {
    using Kind = PropertyBlock::Kind;
    type.Static(
            "New", [](Ref<Shader> shader) { return &Create<Material>(shader.Get()); }, Scripted)
        .Static(
            "New", [](const Material& original) { return &original.Copy(); }, Scripted)
        .Field("shader", &Material::m_Shader, Stored | Scripted)
        .Property("keywords", &KeywordNames, &SetKeywordNames, Stored | Scripted)
        .Property("renderQueue", &Material::RenderQueue, &Material::SetRenderQueue, Stored | Scripted)
        .Field("enableInstancing", &Material::enableInstancing, Stored | Scripted)
        .Property("color", &Material::MainColor, &Material::SetMainColor, Scripted)
        .Property("mainTexture", &Material::MainTexture, &Material::SetMainTexture, Scripted)
        .Property("mainTextureOffset", &Material::MainTextureOffset, &Material::SetMainTextureOffset, Scripted)
        .Method("HasProperty", &Material::HasProperty, Scripted)
        .Method("CopyPropertiesFrom", &Material::CopyPropertiesFrom, Scripted)
        .Method("GetTextureScale", &Material::GetTextureScale, Scripted)
        .Method("GetTextureOffset", &Material::GetTextureOffset, Scripted)
        .Method("SetTextureScale", &Material::SetTextureScale, Scripted)
        .Method("SetTextureOffset", &Material::SetTextureOffset, Scripted)
        .Method("EnableKeyword", &Material::EnableKeyword, Scripted)
        .Method("DisableKeyword", &Material::DisableKeyword, Scripted)
        .Method("IsKeywordEnabled", &Material::IsKeywordEnabled, Scripted)
        .Method("SetPassEnabled", &Material::SetPassEnabled, Scripted)
        .Method("IsPassEnabled", &Material::IsPassEnabled, Scripted);
    DescribeValueMethods(type);
    DescribeStoredValues<float, Kind::Float, &Material::GetFloat, &Material::SetFloat>(type, "floats");
    DescribeStoredValues<Vector4, Kind::Vector, &Material::GetVector, &Material::SetVector>(type, "vectors");
    DescribeStoredValues<Color, Kind::Color, &Material::GetColor, &Material::SetColor>(type, "colors");
    DescribeStoredValues<Ref<Texture>, Kind::Texture, &Material::GetTexture, &Material::SetTexture>(type, "textures");
}

// The lambda spells out `auto&` because a plain lambda would deduce a value and return a copy of
// the new material.
Material& Material::Default() {
    return SharedAsset(
        "DefaultMaterial", []() -> auto& { return Create<Material>(&BuiltInShaders::Get("Builtin/Lit")); });
}

Material& Material::DefaultParticle() {
    return SharedAsset(
        "DefaultParticle", []() -> auto& { return Create<Material>(&BuiltInShaders::Get("Builtin/Particle")); });
}

Material& Material::DefaultUI() {
    return SharedAsset(
        "DefaultUI", []() -> auto& { return Create<Material>(&BuiltInShaders::Get("Builtin/UI")); });
}

Material::Material(Shader* shader) : m_Shader(shader) {
    if (shader) SetName(shader->Name());
}

// The name is set after creation to replace the shader's name, which the constructor gave. Name
// and shader are handled here because `CopyPropertiesFrom` leaves them out.
Material& Material::Copy() const {
    Material& copy = Create<Material>(GetShader());
    copy.SetName(Name());
    copy.CopyPropertiesFrom(*this);
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    m_Values = other.m_Values;
    m_Keywords = other.m_Keywords;
    m_DisabledPasses = other.m_DisabledPasses;
    // Copies the raw setting, so a -1 stays -1 and the receiver follows its own shader's queue,
    // not that of `other`.
    m_Queue = other.m_Queue;
    enableInstancing = other.enableInstancing;
}

namespace {

// Order does not matter. Equal sizes plus one-way containment suffice as long as a set holds no
// item twice.
bool SameKeywords(const KeywordSet& a, const KeywordSet& b) {
    return a.Items().size() == b.Items().size() &&
           std::ranges::all_of(a.Items(), [&](PropertyId keyword) { return b.Contains(keyword); });
}

}  // namespace

bool Material::DrawsAlike(const Material& other, std::span<const InstancedValue> except) const {
    if (this == &other) return true;
    // Compares the resulting queues, not the raw settings: with a shader queue of 2450, a material
    // left at -1 matches one set to 2450.
    if (m_Shader != other.m_Shader || RenderQueue() != other.RenderQueue() ||
        enableInstancing != other.enableInstancing || !SameKeywords(m_Keywords, other.m_Keywords) ||
        !SameKeywords(m_DisabledPasses, other.m_DisabledPasses)) {
        return false;
    }
    const auto entries = m_Values.Entries(), otherEntries = other.m_Values.Entries();
    if (entries.size() != otherEntries.size()) return false;
    // Entries are paired by position, so both blocks must list the same ids in the same order to
    // count as alike.
    for (size_t index = 0; index < entries.size(); ++index) {
        const PropertyBlock::Entry& left = entries[index];
        const PropertyBlock::Entry& right = otherEntries[index];
        if (left.id != right.id || left.kind != right.kind || left.count != right.count) return false;
        // Skipped only after id, kind and count have matched: an excepted value may differ in
        // content, but both materials must hold it in the same shape.
        if (std::ranges::find(except, left.id, &InstancedValue::id) != except.end()) continue;
        // Textures match by identity, not by content; other kinds are compared as vectors over
        // their full length.
        const bool same =
            left.kind == PropertyBlock::Kind::Texture
                ? m_Values.GetTexture(left.id) == other.m_Values.GetTexture(left.id)
                : std::ranges::equal(m_Values.GetVectorArray(left.id), other.m_Values.GetVectorArray(left.id));
        if (!same) return false;
    }
    return true;
}

// False without a shader, even for a value that was set, which is why `TilingOf` also asks the
// stored values.
bool Material::HasProperty(PropertyId id) const {
    return m_Shader && m_Shader->FindProperty(id);
}

// `GetFloat`, `GetInt` and `GetColor` build on this and so share the fallback to defaults;
// `GetMatrix` and `GetTexture` read the own block alone.
Vector4 Material::GetVector(PropertyId id) const {
    return (m_Values.Has(id) || !m_Shader ? m_Values : m_Shader->Defaults()).GetVector(id);
}

Vector2 Material::GetTextureScale(PropertyId texture) const {
    return Vector2(TilingOf(*this, texture));
}

Vector2 Material::GetTextureOffset(PropertyId texture) const {
    const Vector4 tiling = TilingOf(*this, texture);
    return {tiling.z, tiling.w};
}

// Scale and offset share one vector, so the other half is read back and written along. With offset
// (0.5, 0), setting scale (2, 2) stores (2, 2, 0.5, 0). An offset that came from the shader's
// default thereby becomes the material's own.
void Material::SetTextureScale(PropertyId texture, Vector2 scale) {
    SetVector(TilingId(texture), {scale, GetTextureOffset(texture)});
}

void Material::SetTextureOffset(PropertyId texture, Vector2 offset) {
    SetVector(TilingId(texture), {GetTextureScale(texture), offset});
}

// Zero counts as a set queue; only a negative one defers to the shader, or to the geometry queue
// when there is none.
int Material::RenderQueue() const {
    if (m_Queue >= 0) return m_Queue;
    return m_Shader ? m_Shader->Source().queue : render_queue::kGeometry;
}

}  // namespace noxa
