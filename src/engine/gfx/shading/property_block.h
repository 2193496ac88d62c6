#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/property_id.h"

namespace noxa {

/// Shader values by name. A draw takes each from its block, else from its material, else from the globals.
///
/// A value that is not set reads as zero. Copying over a block reuses its memory. Main thread only.
class PropertyBlock {
public:
    enum class Kind : uint8_t { Float, Vector, Color, Matrix, VectorArray, Texture };
    struct Entry {
        PropertyId id;
        Kind kind;
        uint32_t first;  ///< Among the vectors, or among the textures.
        uint32_t count;
    };

    static void Describe(TypeBuilder<PropertyBlock>& type);

    void SetFloat(PropertyId id, float value);
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetVector(PropertyId id, Vector4 value);
    void SetColor(PropertyId id, Color value);
    void SetMatrix(PropertyId id, const Matrix4& value);
    void SetVectorArray(PropertyId id, std::span<const Vector4> values);
    /// With null, or once the texture is destroyed, shaders get their default.
    void SetTexture(PropertyId id, Ref<Texture> texture);

    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    int GetInt(PropertyId id) const { return TruncateToInt(GetFloat(id)); }
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const { return Color::FromVector(GetVector(id)); }
    Matrix4 GetMatrix(PropertyId id) const;
    /// Any value but a texture, as it is kept: a matrix is its four columns. Good until the next change.
    std::span<const Vector4> GetVectorArray(PropertyId id) const;
    Texture* GetTexture(PropertyId id) const;

    bool Has(PropertyId id) const { return Find(id) != nullptr; }
    bool IsEmpty() const { return m_Entries.empty(); }
    void Clear();

    std::span<const Entry> Entries() const { return m_Entries; }
    /// What `GetVectorArray` gives for the id of one of `Entries`, without looking for it again.
    std::span<const Vector4> VectorsOf(const Entry& entry) const {
        if (entry.kind == Kind::Texture) return {};
        return std::span(m_Vectors).subspan(entry.first, entry.count);
    }
    /// What `GetTexture` gives for the id of one of `Entries`, without looking for it again.
    Texture* TextureOf(const Entry& entry) const {
        return entry.kind == Kind::Texture ? m_Textures[entry.first].Get() : nullptr;
    }
    /// Two blocks, or one block at two times, with the same revision have the same content.
    uint64_t Revision() const { return m_Revision; }

private:
    const Entry* Find(PropertyId id) const;
    Entry& Place(PropertyId id, Kind kind, size_t count);
    void Vacate(Entry old);
    void Store(PropertyId id, Kind kind, std::span<const Vector4> values);

    std::vector<Entry> m_Entries;  // In the order of their ids.
    std::vector<Vector4> m_Vectors;
    std::vector<Ref<Texture>> m_Textures;
    uint64_t m_Revision = 0;
};

/// The keywords that are switched on.
class KeywordSet {
public:
    void Set(PropertyId keyword, bool enabled);
    bool Contains(PropertyId keyword) const { return std::ranges::find(m_Keywords, keyword) != m_Keywords.end(); }
    void Clear() { m_Keywords.clear(); }

    std::span<const PropertyId> Items() const { return m_Keywords; }

private:
    std::vector<PropertyId> m_Keywords;
};

}  // namespace noxa
