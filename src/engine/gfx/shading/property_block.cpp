/*
 * Keeps shader values as a list of entries sorted by id, which point into two packed arrays, one
 * of vectors and one of textures. Setters return early when the value is unchanged; otherwise
 * Place makes room and takes a new revision, and the setter writes the value there. Getters find
 * the entry by binary search and read its range. A value that changes size moves the ranges behind
 * it, so positions and spans last only until the next change.
 */
#include "engine/gfx/shading/property_block.h"

#include <atomic>
#include <cstring>

#include "engine/gfx/shading/value_methods.h"

namespace noxa {
namespace {

// Blocks are filled on the pool too, as content loads: a revision is unique whichever thread takes it.
uint64_t NextRevision() {
    static std::atomic<uint64_t> latest = 0;
    // Starting at 1 leaves 0 for blocks without content. Relaxed order is enough, as only the
    // number must be unique and no other data is published with it.
    return latest.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

void PropertyBlock::Describe(TypeBuilder<PropertyBlock>& type) {
    DescribeValueMethods(type);
    type.Constructor<>()
        .Property("isEmpty", &PropertyBlock::IsEmpty, Scripted)
        .Method("Clear", &PropertyBlock::Clear, Scripted);
}

const PropertyBlock::Entry* PropertyBlock::Find(PropertyId id) const {
    const auto entry = std::ranges::lower_bound(m_Entries, id, {}, &Entry::id);
    return entry != m_Entries.end() && entry->id == id ? &*entry : nullptr;
}

// Gives the entry a range of count elements and leaves the filling to the caller. A range of the
// same size in the same array is reused: a color over a vector changes only the kind. Otherwise
// the old range is cut out and a new one goes at the end.
PropertyBlock::Entry& PropertyBlock::Place(PropertyId id, Kind kind, size_t count) {
    m_Revision = NextRevision();
    const bool isTexture = kind == Kind::Texture;
    auto entry = std::ranges::lower_bound(m_Entries, id, {}, &Entry::id);
    if (entry == m_Entries.end() || entry->id != id) {
        // Inserting at the lower bound keeps the ids sorted, which the binary searches rely on.
        entry = m_Entries.insert(entry, {id, kind, 0, 0});
    } else if (entry->count == count && (entry->kind == Kind::Texture) == isTexture) {
        entry->kind = kind;
        return *entry;
    } else {
        Vacate(*entry);
    }

    *entry = {id, kind, uint32_t(isTexture ? m_Textures.size() : m_Vectors.size()), uint32_t(count)};
    if (isTexture) {
        m_Textures.emplace_back();
    } else {
        m_Vectors.resize(m_Vectors.size() + count);
    }
    return *entry;
}

// Closes the gap: with ranges at 0, 1 and 5, taking out the four vectors at 1 moves the last range
// to 1. The entry itself stays, and Place then points it to its new range.
void PropertyBlock::Vacate(Entry old) {
    const bool isTexture = old.kind == Kind::Texture;
    if (isTexture) {
        m_Textures.erase(m_Textures.begin() + old.first);
    } else {
        m_Vectors.erase(m_Vectors.begin() + old.first, m_Vectors.begin() + old.first + old.count);
    }
    for (Entry& other : m_Entries) {
        if ((other.kind == Kind::Texture) == isTexture && other.first > old.first) other.first -= old.count;
    }
}

// An array of no vectors is stored too: Has gives true for it, though it reads as zero.
void PropertyBlock::Store(PropertyId id, Kind kind, std::span<const Vector4> values) {
    // The same value again, to the bit, keeps the revision, so that what draws found for the block still serves them.
    if (const Entry* entry = Find(id);
        entry && entry->kind == kind && entry->count == values.size() &&
        (values.empty() || std::memcmp(m_Vectors.data() + entry->first, values.data(), values.size_bytes()) == 0)) {
        return;
    }
    const uint32_t first = Place(id, kind, values.size()).first;
    std::ranges::copy(values, m_Vectors.begin() + first);
}

void PropertyBlock::SetFloat(PropertyId id, float value) {
    Store(id, Kind::Float, std::array{Vector4(value, 0, 0, 0)});
}

void PropertyBlock::SetVector(PropertyId id, Vector4 value) {
    Store(id, Kind::Vector, std::array{value});
}

void PropertyBlock::SetColor(PropertyId id, Color value) {
    Store(id, Kind::Color, std::array{value.ToVector()});
}

void PropertyBlock::SetMatrix(PropertyId id, const Matrix4& value) {
    Store(id, Kind::Matrix, std::array{value[0], value[1], value[2], value[3]});
}

void PropertyBlock::SetVectorArray(PropertyId id, std::span<const Vector4> values) {
    Store(id, Kind::VectorArray, values);
}

void PropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture) {
    if (const Entry* entry = Find(id); entry && entry->kind == Kind::Texture && m_Textures[entry->first] == texture)
        return;
    const uint32_t slot = Place(id, Kind::Texture, 1).first;
    m_Textures[slot] = std::move(texture);
}

std::span<const Vector4> PropertyBlock::GetVectorArray(PropertyId id) const {
    const Entry* entry = Find(id);
    if (!entry || entry->kind == Kind::Texture) return {};
    return std::span(m_Vectors).subspan(entry->first, entry->count);
}

Vector4 PropertyBlock::GetVector(PropertyId id) const {
    const auto values = GetVectorArray(id);
    return values.empty() ? Vector4() : values[0];
}

// An array of more than four vectors gives its first four. A float, vector or color is too short
// and gives zeros, as does a texture.
Matrix4 PropertyBlock::GetMatrix(PropertyId id) const {
    const auto columns = GetVectorArray(id);
    return columns.size() < 4 ? Matrix4(0) : Matrix4(columns[0], columns[1], columns[2], columns[3]);
}

Texture* PropertyBlock::GetTexture(PropertyId id) const {
    const Entry* entry = Find(id);
    return entry && entry->kind == Kind::Texture ? m_Textures[entry->first].Get() : nullptr;
}

void PropertyBlock::Clear() {
    m_Entries.clear();
    m_Vectors.clear();
    m_Textures.clear();
    // New and cleared blocks share 0, which is right as both are empty.
    m_Revision = 0;
}

void KeywordSet::Set(PropertyId keyword, bool enabled) {
    if (!enabled) {
        std::erase(m_Keywords, keyword);
    } else if (!Contains(keyword)) {
        m_Keywords.push_back(keyword);
    }
}

}  // namespace noxa
