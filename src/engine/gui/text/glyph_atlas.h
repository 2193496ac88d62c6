#pragma once

#include "engine/gui/text/typeface.h"

namespace noxa {

class Texture2D;

/// Packs glyph pictures into one texture, on shelves. When that is full it doubles, and at its largest it forgets
/// every glyph and starts again.
class GlyphAtlas {
public:
    /// `margin` is the part of each picture's edge that does not count as the glyph's box.
    explicit GlyphAtlas(int margin) : m_Margin(margin) {}

    std::optional<Glyph> Find(uint64_t key);
    /// Answers whether the coordinates of the other glyphs are void.
    bool Add(uint64_t key, const GlyphPicture& picture);

    /// It is made on first use, and again, empty, if somebody destroyed it.
    Texture2D& GetTexture();
    void Release();

private:
    struct Entry {
        Rect box;
        Rect texels;
        float advance;
    };
    struct Shelf {
        int y, height, used;
    };

    std::optional<glm::ivec2> Allocate(glm::ivec2 size);
    void MakeRoom();

    int m_Margin;
    Ref<Texture2D> m_Texture;
    std::vector<Shelf> m_Shelves;
    std::unordered_map<uint64_t, Entry> m_Entries;
};

}  // namespace noxa
