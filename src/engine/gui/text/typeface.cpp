/*
 * Opens a font file with FreeType and draws its glyphs, either as plain bitmaps or as distance
 * fields. The constructor picks one face of a collection and turns away fonts without outlines.
 * Fields go through a store for each font file: `DrawField` looks there first, draws on a miss and
 * adds the result, which a pool task then writes to disk. The text language is shared by the whole
 * process and is read only while a typeface is being constructed without a chosen face, so a later
 * change leaves open typefaces as they are.
 */
#include "engine/gui/text/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <map>
#include <mutex>

#include "engine/core/error.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/core/threads.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"

namespace noxa {

namespace {

constexpr std::string_view kInstalledFonts =
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc;/usr/share/fonts/truetype/tlwg/Loma.ttf";
constexpr float kSubpixels = 64;  // FreeType's lengths are 26.6 fixed point.

struct BuiltInFaces {
    BuiltInFaces() {
        for (const std::string& path : text::SplitNonEmpty(Settings::Text("BuiltInFonts", kInstalledFonts), ';')) {
            // Only the first is indispensable.
            if (faces.empty() || std::filesystem::exists(path))
                faces.push_back(std::make_shared<Typeface>(ReadFile(path)));
        }
        if (faces.empty()) throw Error("The setting BuiltInFonts names no font");
    }

    std::vector<std::shared_ptr<Typeface>> faces;
};

// Rows are copied from the last to the first, so the picture starts at its bottom, and only the
// used part of each row is taken, without the padding that the pitch may include. The offset leads
// from the pen to the bottom left corner: a top at 10 with 13 rows gives -3, a glyph that hangs 3
// pixels below the base line.
GlyphPicture PictureOf(const FT_GlyphSlotRec& glyph, float advance) {
    const FT_Bitmap& bitmap = glyph.bitmap;
    const glm::ivec2 size(bitmap.width, bitmap.rows);
    GlyphPicture picture{size, {glyph.bitmap_left, glyph.bitmap_top - size.y}, advance, {}};
    for (int row = size.y - 1; row >= 0; --row) {
        const uint8_t* pixels = bitmap.buffer + row * bitmap.pitch;
        picture.pixels.insert(picture.pixels.end(), pixels, pixels + size.x);
    }
    return picture;
}

// `Read` refuses a file that does not begin with this, so a change to the records that `Save`
// writes calls for another mark.
constexpr std::string_view kFieldsMark = "NXGF1";
// Checked on each side before the pixels are read, so a damaged record can ask for no more than
// 1024 * 1024 bytes.
constexpr int kLargestField = 1024;

/// The distance fields that earlier runs drew with one font file, kept in the cache folder under the file's CRC and
/// length: reading a field back takes a small part of the time that drawing it does, and a launch draws many. New
/// fields are written on the pool, all of them into one file that is replaced whole.
class FieldStore : public std::enable_shared_from_this<FieldStore> {
public:
    /// None without a home folder.
    static std::shared_ptr<FieldStore> Open(ByteSpan font) {
        const Environment& environment = Environment::Get();
        if (environment.homeFolder.empty()) return nullptr;
        const uint32_t crc = Crc32(font);
        // The store has to be owned by a shared pointer, because `Add` calls `shared_from_this`.
        auto store = std::make_shared<FieldStore>();
        store->m_Path = environment.CacheFolder() + "/fonts/" +
                        ToHex(ByteSpan(reinterpret_cast<const uint8_t*>(&crc), sizeof crc)) + "-" +
                        std::to_string(font.size()) + ".fields";
        store->Read();
        return store;
    }

    // The character fills the upper 32 bits, the size the next 16 and the spread the lowest 16:
    // "A" (0x41) at size 64 with spread 8 is 0x0000004100400008. The casts to 16 bits keep a
    // negative number from spilling into the other parts.
    static uint64_t KeyOf(char32_t character, int size, int spread) {
        return uint64_t{character} << 32 | uint64_t(static_cast<uint16_t>(size)) << 16 | static_cast<uint16_t>(spread);
    }

    // Hands out a copy, so that nothing outside the lock refers to the map.
    std::optional<GlyphPicture> Find(uint64_t key) const {
        const std::scoped_lock lock(m_Mutex);
        const auto found = m_Fields.find(key);
        if (found == m_Fields.end()) return std::nullopt;
        return found->second;
    }

    void Add(uint64_t key, const GlyphPicture& field) {
        const std::scoped_lock lock(m_Mutex);
        m_Fields.emplace(key, field);
        // A save writes the whole map, so one that is waiting also covers the fields added before
        // it starts. The task holds a shared pointer, which keeps the store alive if the typeface
        // goes first.
        if (std::exchange(m_SavePending, true)) return;
        ThreadPool().Post([self = shared_from_this()] { self->Save(); });
    }

private:
    // Needs no lock, since `Open` calls it before anyone else has the store.
    void Read() {
        if (!FileExists(m_Path)) return;
        try {
            const Bytes file = ReadFile(m_Path);
            ByteReader reader(file);
            if (reader.ReadText(kFieldsMark.size()) != kFieldsMark) throw Error("it is not a file of glyph fields");
            while (!reader.AtEnd()) {
                const auto key = reader.Read<uint64_t>();
                GlyphPicture field;
                // Braces evaluate their elements from left to right, so x is read before y, as
                // `Save` wrote them. Function arguments would not promise that order.
                field.size = {reader.Read<int32_t>(), reader.Read<int32_t>()};
                field.offset = {reader.Read<int32_t>(), reader.Read<int32_t>()};
                field.advance = reader.Read<float>();
                if (field.size.x < 0 || field.size.y < 0 || field.size.x > kLargestField ||
                    field.size.y > kLargestField) {
                    throw Error("a glyph has an impossible size");
                }
                const ByteSpan pixels = reader.ReadBytes(static_cast<size_t>(field.size.x) * field.size.y);
                field.pixels.assign(pixels.begin(), pixels.end());
                m_Fields.emplace(key, std::move(field));
            }
        } catch (const Error& error) {
            // Also drops the fields that were read before the error, so a damaged file counts as
            // empty.
            m_Fields.clear();
            Log::Warning("{0} cannot be read, so its glyphs are drawn and written anew: {1}", m_Path, error.what());
        }
    }

    void Save() {
        const std::scoped_lock writing(m_Writing);
        ByteWriter writer;
        {
            // The flag is cleared under the same lock as the map is copied out: a field added
            // earlier is in this file, and one added later posts a new save. The lock ends before
            // the disk is touched, so `Find` and `Add` do not wait for the writing.
            const std::scoped_lock lock(m_Mutex);
            m_SavePending = false;
            writer.WriteText(kFieldsMark);
            for (const auto& [key, field] : m_Fields) {
                writer.Write(key);
                for (const int value : {field.size.x, field.size.y, field.offset.x, field.offset.y}) {
                    writer.Write(static_cast<int32_t>(value));
                }
                writer.Write(field.advance);
                writer.WriteBytes(field.pixels);
            }
        }
        std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path());
        WriteFileAtomically(m_Path, writer.Take());
    }

    std::string m_Path;
    // Guards `m_Fields` and `m_SavePending`.
    mutable std::mutex m_Mutex;
    std::mutex m_Writing;  // Held by one save at a time, so that the newest one is written last.
    std::map<uint64_t, GlyphPicture> m_Fields;
    bool m_SavePending = false;
};

struct TextLanguage {
    std::mutex mutex;
    std::string code;
};

TextLanguage& Language() {
    static TextLanguage language;
    return language;
}

/// The words of a collection's face names that mark the writing of each language, by the codes that games use.
/// Chinese and Japanese share characters that each writes in its own shapes.
std::vector<std::string_view> MarksOf(std::string code) {
    // Case and separators do not matter: "zh-Hans" and "ZH_HANS" both become "zhhans". An unknown
    // code yields no marks, and `ChooseFace` then takes the first face.
    code = text::ToLower(code);
    std::erase_if(code, [](char c) { return c == '-' || c == '_'; });
    static const std::vector<std::pair<std::vector<std::string_view>, std::vector<std::string_view>>> languages = {
        {{"chs", "zhcn", "zhhans", "zhsg", "zh", "sc", "cn"}, {"SC", "CN", "GB", "Simplified"}},
        {{"cht", "zhtw", "zhhant", "tc", "tw"}, {"TC", "TW", "Traditional"}},
        {{"zhhk", "hk"}, {"HK"}},
        {{"jpn", "ja", "jp"}, {"JP", "Japanese"}},
        {{"kor", "ko", "kr"}, {"KR", "Korean"}},
    };
    for (const auto& [codes, marks] : languages) {
        if (std::ranges::count(codes, code) > 0) return marks;
    }
    return {};
}

// FreeType may leave either name null. The space is there in any case, so the style follows the
// last one if it is a single word.
std::string NameOf(const FT_FaceRec& face) {
    return Format("{0} {1}", face.family_name ? face.family_name : "", face.style_name ? face.style_name : "");
}

/// The names of a collection's faces, in order.
std::vector<std::string> FaceNames(FT_Library library, ByteSpan file) {
    std::vector<std::string> names;
    FT_Face face = nullptr;
    // FreeType returns zero for success. The index -1 opens the file just to learn how many faces
    // it has.
    if (FT_New_Memory_Face(library, file.data(), file.size(), -1, &face)) return names;
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    for (FT_Long index = 0; index < count; ++index) {
        if (FT_New_Memory_Face(library, file.data(), file.size(), index, &face)) {
            // A face that does not open keeps an empty name, so that positions in the list remain
            // face indices.
            names.emplace_back();
            continue;
        }
        names.push_back(NameOf(*face));
        FT_Done_Face(face);
    }
    return names;
}

// Compares whole words: "SC" is found in "Sans SC Bold" but not in "Sans SCX Bold".
bool HasWord(std::string_view name, std::string_view word) {
    const auto words = text::SplitNonEmpty(name, ' ');
    return std::ranges::count(words, word) > 0;
}

FT_Long ChooseFace(FT_Library library, ByteSpan file, std::string_view chosen) {
    if (chosen.empty()) {
        std::string language;
        {
            const std::scoped_lock lock(Language().mutex);
            language = Language().code;
        }
        const std::vector<std::string_view> marks = MarksOf(language);
        if (marks.empty()) return 0;
        const std::vector<std::string> names = FaceNames(library, file);
        // Marks are tried in order, each against all the names, so an earlier mark wins even if a
        // face with a later one comes first in the file.
        for (const std::string_view mark : marks) {
            const auto found =
                std::ranges::find_if(names, [&](const std::string& name) { return HasWord(name, mark); });
            if (found != names.end()) return found - names.begin();
        }
        return 0;
    }
    const std::vector<std::string> names = FaceNames(library, file);
    if (const auto index = text::ParseInt(chosen)) {
        // If the file cannot be opened there are no names, yet index 0 still passes, and the
        // constructor then reports that it is not a font.
        if (*index < 0 || static_cast<size_t>(*index) >= std::max<size_t>(names.size(), 1))
            throw Error(Format("The font has no face {0}; it has {1}", *index, names.size()));
        return *index;
    }
    // A family name alone picks its first face in the file. The added space keeps "Foo" from
    // matching "Foobar Regular".
    for (size_t index = 0; index < names.size(); ++index) {
        if (names[index] == chosen || names[index].starts_with(std::string(chosen) + " ")) return index;
    }
    std::vector<std::string> families;  // The names without their styles, which is how most are written.
    for (const std::string& name : names) families.push_back(name.substr(0, name.rfind(' ')));
    const auto nearest = text::Nearest(chosen, families);
    throw Error(
        Format("The font has no face \"{0}\"{1}", chosen, nearest ? Format(" (did you mean `{0}`?)", *nearest) : ""));
}

}  // namespace

// Each face has a library of its own, which is what lets it be opened on any thread.
struct Typeface::State {
    // Closing the library also closes the face opened from it. This body runs before the members
    // are destroyed, so the file's bytes are still there.
    ~State() { FT_Done_FreeType(library); }

    bool Load(char32_t character, int size, FT_Int32 flags) const {
        // A width of 0 means the same as the height. Embedded bitmaps are refused, so the glyph
        // arrives as an outline, which the styles and the renderers below work on.
        return !FT_Set_Pixel_Sizes(face, 0, size) && !FT_Load_Char(face, character, flags | FT_LOAD_NO_BITMAP);
    }

    // FreeType does not copy a font opened from memory, so these bytes must stay unchanged for as
    // long as the face is open.
    Bytes file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Once set, it may hold a null pointer, which records that there is nowhere to keep fields, so
    // `Open` is not tried again.
    std::optional<std::shared_ptr<FieldStore>> fields;  // Opened with the first field.
};

Typeface::Typeface(Bytes file, std::string_view face) : m_State(std::make_unique<State>()) {
    State& state = *m_State;
    state.file = std::move(file);
    if (FT_Init_FreeType(&state.library)) throw Error("The font library cannot start");
    const FT_Long index = ChooseFace(state.library, state.file, face);
    if (FT_New_Memory_Face(state.library, state.file.data(), state.file.size(), index, &state.face))
        throw Error("Not a TrueType or OpenType font");
    if (!FT_IS_SCALABLE(state.face) && FT_HAS_COLOR(state.face)) {
        throw Error(
            "The font holds only pictures of coloured glyphs, which text does not draw: emoji are drawn as sprites by "
            "RichText (its \"&1\" codes)");
    }
    if (!FT_IS_SCALABLE(state.face))
        throw Error("The font holds no outlines of glyphs, only pictures of them, which text does not draw");
    // `Metrics` divides by this number.
    if (state.face->units_per_EM == 0) throw Error("Not a TrueType or OpenType font");
}

// Defined here because the unique pointer can only delete `State` where that type is complete.
Typeface::~Typeface() = default;

void Typeface::SetLanguage(std::string code) {
    const std::scoped_lock lock(Language().mutex);
    Language().code = std::move(code);
}

std::string Typeface::Name() const {
    return NameOf(*m_State->face);
}

std::span<const std::shared_ptr<Typeface>> Typeface::BuiltIn() {
    return Service<BuiltInFaces>().faces;
}

bool Typeface::Has(char32_t character) const {
    return FT_Get_Char_Index(m_State->face, character) != 0;
}

// FreeType's descender is negative below the base line, while `LineMetrics` wants a positive
// depth: -200 of 1000 units at size 20 gives 4.
LineMetrics Typeface::Metrics(int size) const {
    const FT_FaceRec& face = *m_State->face;
    const float scale = static_cast<float>(size) / face.units_per_EM;
    return {face.ascender * scale, -face.descender * scale};
}

GlyphPicture Typeface::Draw(char32_t character, int size, FontStyle style) {
    if (!m_State->Load(character, size, FT_LOAD_TARGET_LIGHT)) return {};
    // The slot belongs to the face and is overwritten by the next load, so two calls that draw
    // with one typeface must not overlap. The styles change the outline and therefore come before
    // the rendering.
    FT_GlyphSlot glyph = m_State->face->glyph;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(glyph);
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Oblique(glyph);
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL)) return {};
    // Read after emboldening, which can widen the advance, and rounded to whole pixels: 650 / 64 =
    // 10.16 becomes 10.
    return PictureOf(*glyph, std::round(glyph->advance.x / kSubpixels));
}

GlyphPicture Typeface::DrawField(char32_t character, int size, int spread) {
    State& state = *m_State;
    if (!state.fields) state.fields = FieldStore::Open(state.file);
    const std::shared_ptr<FieldStore>& store = *state.fields;
    const uint64_t key = FieldStore::KeyOf(character, size, spread);
    // Without a store, each call draws the field again.
    if (store) {
        if (auto kept = store->Find(key)) return std::move(*kept);
    }
    GlyphPicture field = DrawFieldAnew(character, size, spread);
    if (store) store->Add(key, field);
    return field;
}

GlyphPicture Typeface::DrawFieldAnew(char32_t character, int size, int spread) {
    // Unhinted, and with the advance left unrounded below, because a field is shown at other sizes
    // than the one it is drawn at.
    if (!m_State->Load(character, size, FT_LOAD_NO_HINTING)) return {};
    FT_GlyphSlot glyph = m_State->face->glyph;
    // Keeps the advance, so that a space, which has no pixels, still takes its room.
    const GlyphPicture blank{.advance = glyph->advance.x / kSubpixels};

    // From a bitmap, not from the outline: that is several times as fast, and overlapping contours do no harm.
    FT_Property_Set(m_State->library, "bsdf", "spread", &spread);
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) || glyph->bitmap.width == 0 || glyph->bitmap.rows == 0)
        return blank;
    // The slot holds a bitmap by now, so FreeType uses the renderer whose spread was set above.
    // Straight from the outline it would use a different one, which that property does not reach.
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_SDF)) return blank;
    return PictureOf(*glyph, blank.advance);
}

}  // namespace noxa
