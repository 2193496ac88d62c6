/*
 * Hands out room for glyph pictures on one alpha texture and remembers where each went. Add copies
 * a picture in, asking Allocate for a spot and MakeRoom when there is none; Find turns the stored
 * texel box into texture coordinates. Entries are kept in texels, so they outlive a doubling,
 * while coordinates already given out do not. Find and Allocate go through GetTexture first, which
 * drops shelves and entries along with a lost texture.
 */
#include "engine/gui/text/glyph_atlas.h"

#include "engine/gfx/resources/texture.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

constexpr int kFirstSide = 256;
constexpr int kLargestSide = 4096;
// Empty texels around each picture keep its neighbours from bleeding in, and leave the texture's origin blank.
constexpr int kGap = 1;
constexpr int kShelfStep = 4;

}  // namespace

std::optional<Glyph> GlyphAtlas::Find(uint64_t key) {
    // Fetched before the lookup, since making a new texture empties m_Entries and would invalidate
    // the iterator.
    const Vector2 texel = GetTexture().TexelSize();
    const auto found = m_Entries.find(key);
    if (found == m_Entries.end()) return std::nullopt;
    const Entry& entry = found->second;
    return Glyph{entry.box, entry.advance, Rect::MinMax(entry.texels.Min() * texel, entry.texels.Max() * texel)};
}

bool GlyphAtlas::Add(uint64_t key, const GlyphPicture& picture) {
    const glm::ivec2 size = picture.size;
    // A picture with nothing inside its margin, or with a side over 2048, keeps only its advance,
    // and Find still succeeds for it. The limit also lets the loop below end: an emptied atlas of
    // the largest side has room for whatever gets there.
    if (std::min(size.x, size.y) <= 2 * m_Margin || std::max(size.x, size.y) > kLargestSide / 2) {
        m_Entries[key] = {{}, {}, picture.advance};
        return false;
    }

    bool moved = false;
    std::optional<glm::ivec2> place;
    while (!(place = Allocate(size))) {
        MakeRoom();
        moved = true;
    }

    const std::span<uint8_t> rows = m_Texture->EditRows(place->y, size.y);
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(&picture.pixels[y * size.x], size.x, &rows[y * m_Texture->Width() + place->x]);
    }
    const auto inner = [&](glm::ivec2 corner) { return Rect::MinMax(corner + m_Margin, corner + size - m_Margin); };
    m_Entries[key] = {inner(picture.offset), inner(*place), picture.advance};
    return moved;
}

Texture2D& GlyphAtlas::GetTexture() {
    if (!m_Texture) {
        m_Texture = Create<Texture2D>(kFirstSide, kFirstSide, TextureFormat::Alpha8);
        m_Texture->SetName("Font Texture");
        m_Texture->wrapMode = TextureWrap::Clamp;
        m_Shelves.clear();
        m_Entries.clear();
    }
    return *m_Texture;
}

void GlyphAtlas::Release() {
    if (m_Texture) m_Texture->DestroyImmediate();
}

std::optional<glm::ivec2> GlyphAtlas::Allocate(glm::ivec2 size) {
    const Texture2D& texture = GetTexture();
    const int width = size.x + kGap;
    // Rounding up to a multiple of 4 lets glyphs of similar height share a shelf: with the gap, 10
    // becomes 12 and 16 becomes 20.
    const int height = (size.y + kGap + kShelfStep - 1) / kShelfStep * kShelfStep;
    const auto fits = [&](const Shelf& shelf) { return shelf.height == height && shelf.used + width <= texture.Width(); };

    auto shelf = std::ranges::find_if(m_Shelves, fits);
    if (shelf == m_Shelves.end()) {
        const Shelf next{m_Shelves.empty() ? kGap : m_Shelves.back().y + m_Shelves.back().height, height, kGap};
        if (next.y + height > texture.Height() || !fits(next)) return std::nullopt;
        shelf = m_Shelves.insert(shelf, next);
    }
    return glm::ivec2(std::exchange(shelf->used, shelf->used + width), shelf->y);
}

void GlyphAtlas::MakeRoom() {
    Texture2D& texture = GetTexture();
    const int side = texture.Width();
    if (side >= kLargestSide) {
        texture.Resize(side, side);
        m_Shelves.clear();
        m_Entries.clear();
        return;
    }

    const std::span<const uint8_t> present = texture.EditRows(0, side);
    const Bytes old(present.begin(), present.end());
    texture.Resize(2 * side, 2 * side);
    const std::span<uint8_t> rows = texture.EditRows(0, side);
    // Row y starts at y * side in the copy but at y * 2 * side in the wider texture, so each
    // picture keeps its texel position.
    for (int y = 0; y < side; ++y) std::copy_n(&old[y * side], side, &rows[y * 2 * side]);
}

}  // namespace noxa
