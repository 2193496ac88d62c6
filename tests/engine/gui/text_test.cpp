/*
 * Examines text below the level of pixels: lines, carets, links and the quads in a graphic's
 * geometry, then the fonts that supply the glyphs. A character's index in the typed string leads
 * straight to its four vertices, tags and line breaks included, and most helpers and checks rely
 * on that. Showing a text already runs a Step, but a setter called afterwards needs another before
 * the geometry is read.
 */
#include "engine/gui/text/text.h"

#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/core/threads.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/gui/text/typeface.h"
#include "engine/os/files.h"
#include "gui_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

// Texts shown here use size 20, at which a Chinese character is 20 wide; many expected numbers
// follow from that.
class Texts : public GuiTest {
protected:
    // Adds a new text each time and leaves earlier ones on the canvas.
    template <class T = Text>
    T& Show(std::string words, Rect area = {0, 0, 600, 400}) {
        auto& text = Add<T>(area);
        text.SetFontSize(20);
        text.SetText(std::move(words));
        Step();
        return text;
    }

    // Vertices run clockwise from the top left, so number 3 is the bottom left corner and number 1
    // the top right. The index counts typed characters, and the result is relative to the text's
    // own origin.
    static Rect QuadOf(const Graphic& text, int character) {
        const auto vertices = text.Geometry().Vertices();
        return Rect::MinMax(Vector2(vertices[4 * character + 3].position),
                            Vector2(vertices[4 * character + 1].position));
    }

    static std::vector<std::string> LinesOf(const TextGraphic& text) {
        std::vector<std::string> lines;
        for (const TextLine& line : text.GetLayout().Lines()) {
            // Lines hold positions in characters, not bytes, which matters for text beyond ASCII.
            lines.emplace_back(text::Substring(text.GetText(), line.firstCharacter, line.characterCount));
        }
        return lines;
    }

    /// The characters whose quads have an area.
    static std::string Drawn(const TextGraphic& text) {
        std::string drawn;
        // Goes by the vertices, not the string, since geometry may stop early when text is cut
        // off.
        for (int i = 0; i < text.Geometry().VertexCount() / 4; ++i) {
            if (QuadOf(text, i).height > 0) drawn += text::Substring(text.GetText(), i, 1);
        }
        return drawn;
    }
};

TEST_F(Texts, EveryCharacterOwnsFourVerticesClockwiseFromTheTopLeft) {
    // Thirteen characters: the two tags take seven, and the stray byte that is not valid UTF-8
    // counts as one.
    const std::string words = "A <b>剑</b>\n\xFFz";
    for (const TextGraphic* text : std::array<TextGraphic*, 2>{&Show<Text>(words), &Show<SdfText>(words)}) {
        ASSERT_EQ(text->Geometry().VertexCount(), 4 * 13);
        // The layout has one entry more than there are quads, and the second line starts after the
        // line break at index 10.
        EXPECT_EQ(text->GetLayout().CharacterCount(), 14);
        EXPECT_EQ(text->GetLayout().Lines()[1].firstCharacter, 11);
        EXPECT_EQ(Drawn(*text), "A剑\xFFz");

        const auto v = text->Geometry().Vertices();
        EXPECT_TRUE(v[0].position.x < v[1].position.x && v[0].position.y == v[1].position.y);
        EXPECT_TRUE(v[2].position.y < v[1].position.y && v[3].position.x == v[0].position.x);
        EXPECT_THAT(text->Geometry().Indices().first(6), ElementsAre(0, 1, 2, 2, 3, 0));

        // Underlines and link boxes find the start of a line by this.
        for (int i = 1; i < 13; ++i)
            EXPECT_EQ(QuadOf(*text, i).Max().x < QuadOf(*text, i - 1).Max().x - 0.001f, i == 11) << i;
    }
}

TEST_F(Texts, LinesBreakWhereAReaderWould) {
    // At a width of 105 five Chinese characters fit, and a sixth would need 120. A comma may not
    // open a line, so the character before it moves down with it. A word too long for a line is
    // broken inside, and a final line break leaves an empty line.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"sword and shield", {"sword and ", "shield"}},
        {"lightning-proof", {"lightning-", "proof"}},
        {"天地玄黄宇宙洪荒", {"天地玄黄宇", "宙洪荒"}},
        {"天地玄黄宇，宙", {"天地玄黄", "宇，宙"}},
        {"WWWWWWWW", {"WWWWW", "WWW"}},
        {"a\n\nb\n", {"a\n", "\n", "b\n", ""}},
    };
    for (const auto& [words, lines] : cases) EXPECT_EQ(LinesOf(Show(words, {0, 0, 105, 400})), lines);
    // Even when nothing fits, a line takes one character, so the breaking always moves on.
    EXPECT_THAT(LinesOf(Show("ab", {0, 0, 1, 400})), ElementsAre("a", "b"));
}

TEST_F(Texts, AlignmentAndPreferredSizeAgree) {
    auto& text = Show("天地\n玄", {0, 0, 200, 100});
    EXPECT_EQ(text.PreferredWidth(), 40);
    text.SetAlignment(Alignment::LowerRight);
    text.SetLineSpacing(2);
    Step();
    const auto lines = text.GetLayout().Lines();
    // The area is 200 wide around its centre, so its right edge is at 100: two characters start at
    // 60 and one at 80.
    EXPECT_EQ(lines[0].left, 60);
    EXPECT_EQ(lines[1].left, 80);
    EXPECT_NEAR(lines[1].Bottom(), -50, 0.5f);
    EXPECT_NEAR(lines[0].Top(), -50 + text.PreferredHeight(), 0.5f);
    // Line spacing of 2 stretches only the step between lines, so two lines take 1 + 2 line
    // heights.
    EXPECT_NEAR(text.PreferredHeight(), 3 * text.GetFont().Metrics(20).Height(), 0.01f);

    // The second character spans 80 to 100, and 85 is nearer its left side.
    EXPECT_EQ(text.GetLayout().CaretAt({85, lines[0].baseline}), 1);
    // Far to the right the caret stops before the line break instead of moving to the next line.
    EXPECT_EQ(text.GetLayout().CaretAt({500, lines[0].baseline}), 2);
    EXPECT_EQ(text.GetLayout().CaretAt({500, -500}), 4);
    EXPECT_EQ(text.GetLayout().CaretRect(4).x, 100);
}

TEST_F(Texts, WhatDoesNotFitIsCutOff) {
    EXPECT_EQ(Drawn(Show("a\nb\nc", {0, 0, 100, 50})), "ab");
    // The first line is drawn even in an area that is too low for it.
    EXPECT_EQ(Drawn(Show("a\nb", {0, 0, 100, 5})), "a");

    auto& text = Show<SdfText>("天地玄黄宇宙洪荒", {0, 0, 70, 30});
    text.SetOverflowMode(TextOverflow::Ellipsis);
    Step();
    // Three characters would fill 60 of the 70, but the ellipsis needs room as well, so two remain
    // and it takes the third slot. Nothing beyond it has vertices.
    ASSERT_EQ(text.Geometry().VertexCount(), 4 * 3);
    // The dots are low, which tells them from a character.
    EXPECT_LT(QuadOf(text, 2).height, QuadOf(text, 1).height / 2);
}

TEST_F(Texts, TagsStyleTheTextAndBadOnesShowAsTyped) {
    auto& text = Show("<color=#f00>天<size=40>天</size></color>天");
    const auto vertices = text.Geometry().Vertices();
    // The colour tag takes indices 0 to 11 and the size tag 13 to 21, so the first two characters
    // are at 12 and 22.
    EXPECT_EQ(vertices[4 * 12].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(vertices.back().color, (Color32{255, 255, 255, 255}));
    EXPECT_NEAR(QuadOf(text, 22).width, 2 * QuadOf(text, 12).width, 3);

    // These are shown as Text, to which the underline tag is as unknown as the made-up one.
    for (const std::string words : {"<blink>a</blink>", "<color=#zz>a", "<size=>a", "a<b", "1<2>0", "<u>a"}) {
        EXPECT_EQ(Drawn(Show(words)), words);
    }
    text.SetRichText(false);
    Step();
    EXPECT_EQ(Drawn(text), text.GetText());
}

TEST_F(Texts, APlaceholderTakesTheSlotOfItsTagsFirstCharacter) {
    // The size gives the height and the width is a factor of it: 32 * 1.5 = 48. The picture's quad
    // belongs to the opening bracket at index 1.
    auto& text = Show<SdfText>("a<quad size=32 width=1.5/>b");
    EXPECT_EQ(Drawn(text), "a<b");
    EXPECT_THAT(QuadOf(text, 1).Size(), IsAt(48, 32));
    const auto characters = text.GetLayout().Characters();
    EXPECT_FLOAT_EQ(characters.back().pen.x, characters[1].pen.x + 48);
}

TEST_F(Texts, LinksAreFoundOnEveryLineThatTheyCover) {
    // Three characters fit in 65, so the link covers the last two of the first line and the first
    // two of the second. The points tried lie on linked characters and on the unlinked ones at
    // either end.
    auto& text = Show<SdfText>("天<link=\"item:7\"><#0f0>地玄黄宇</color></link>宙", {0, 0, 65, 100});
    ASSERT_EQ(text.Links().size(), 1u);
    EXPECT_EQ(text.Links()[0].id, "item:7");
    EXPECT_EQ(text.Links()[0].text, "地玄黄宇");
    EXPECT_EQ(text.FindLink({10, 90}, nullptr), -1);
    EXPECT_EQ(text.FindLink({30, 90}, nullptr), 0);
    EXPECT_EQ(text.FindLink({30, 65}, nullptr), 0);
    EXPECT_EQ(text.FindLink({50, 65}, nullptr), -1);
}

TEST_F(Texts, TheGradientColoursEachCorner) {
    auto& text = Show<SdfText>("a");
    text.SetVertexGradientEnabled(true);
    // The colours are given as top left, top right, bottom left, bottom right, while vertices go
    // round clockwise, so the last two appear swapped.
    text.SetColorGradient({kRed, kGreen, kBlue, Color::black});
    Step();
    std::vector<Color> colors;
    for (const UiVertex& vertex : text.Geometry().Vertices()) colors.push_back(vertex.color.ToColor());
    EXPECT_THAT(colors, ElementsAre(kRed, kGreen, Color::black, kBlue));
}

// A growing texture changes the coordinates of glyphs already in it, so a text that itself did not
// change has to be rebuilt as well.
TEST_F(Texts, FollowTheirGlyphsWhenTheFontsTextureGrows) {
    auto& old = Show("A");
    int notices = 0;
    Font::TextureRebuilt().Connect(&old, [&](Font&) { ++notices; });
    std::u32string many;
    // Adds 512 different characters, enough to outgrow the texture.
    for (char32_t code = 0x4E00; code < 0x5000; ++code) many += code;
    auto& large = Show(text::Encode(many), {0, 0, 1000, 1000});

    EXPECT_GT(notices, 0);
    EXPECT_EQ(Vector2(old.Geometry().Vertices()[0].uv0), Font::BuiltIn().GetGlyph('A', 20)->UvTopLeft());
    EXPECT_EQ(Vector2(large.Geometry().Vertices()[0].uv0), Font::BuiltIn().GetGlyph(0x4E00, 20)->UvTopLeft());

    const auto& texture = static_cast<Texture2D&>(*Font::BuiltIn().GetTexture());
    // The middle of a solid block must still be opaque, which shows that the pixels moved along
    // with the coordinates.
    const Vector2 solid = Font::BuiltIn().GetGlyph(U'█', 20)->uv.Center();
    EXPECT_EQ(texture.GetPixelBilinear(solid.x, solid.y).a, 1);
}

TEST_F(Texts, TheBuiltInFontKnowsTheGamesLanguagesAndMarksWhatItLacks) {
    for (const char32_t code : std::u32string_view(U"a剑かカ검ดệ█_"))
        EXPECT_TRUE(Font::BuiltIn().HasCharacter(code)) << int(code);
    EXPECT_FALSE(Font::BuiltIn().HasCharacter(0x10FFF0));
    // A character that the font lacks still gets a glyph with a width, so it shows up as a mark
    // instead of vanishing.
    EXPECT_GT(Font::BuiltIn().GetGlyph(0x10FFF0, 20)->box.width, 0);
    EXPECT_THROW(Typeface(ToBytes("not a font")), Error);
}

/// Fonts that nobody on this project made, from the operating system's packages. The collection's faces are, in
/// order, those for Japanese, Korean, Simplified and Traditional Chinese, and Hong Kong; the drawing tests show that
/// the shapes differ.
constexpr const char* kCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kColourEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

TEST_F(Texts, ACollectionGivesTheFaceThatContentNamesOrTheOneForTheLanguage) {
    const Bytes collection = ReadFile(kCollection);
    EXPECT_EQ(Typeface(collection, "Noto Sans CJK SC").Name(), "Noto Sans CJK SC Regular");
    // Digits select a face by its position, counted from zero, so 3 is the fourth.
    EXPECT_EQ(Typeface(collection, "3").Name(), "Noto Sans CJK TC Regular");
    EXPECT_EQ(Typeface(collection).Name(), "Noto Sans CJK JP Regular");
    const ScopeExit back([] { Typeface::SetLanguage(""); });
    for (const auto& [language, face] : {std::pair{"chs", "SC"}, std::pair{"zh-TW", "TC"}, std::pair{"kor", "KR"}}) {
        Typeface::SetLanguage(language);
        EXPECT_EQ(Typeface(collection).Name(), Format("Noto Sans CJK {0} Regular", face)) << language;
    }

    // A wrong name is answered with a suggestion, a wrong number with the count of faces.
    for (const auto& [face, fault] : {std::pair{"Noto Sans CJK CS", "has no face \"Noto Sans CJK CS\" (did you mean"},
                                      std::pair{"12", "has no face 12; it has 10"}}) {
        try {
            Typeface(collection, face);
            ADD_FAILURE() << face;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(fault));
        }
    }
}

TEST_F(Texts, AColourEmojiFontIsRefusedForWhatItIs) {
    try {
        // The bytes are a real font, so the message has to say why it is refused and what to use
        // instead.
        Typeface{ReadFile(kColourEmoji)};
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("only pictures of coloured glyphs"));
        EXPECT_THAT(error.what(), testing::HasSubstr("RichText"));
    }
}

TEST_F(Texts, DistanceFieldsAreReadBackByALaterRunAndADamagedStoreIsDrawnAnew) {
    const Bytes font = ReadFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    const GlyphPicture drawn = Typeface(font).DrawField('A', Font::kFieldSize, Font::kFieldSpread);
    ASSERT_FALSE(drawn.pixels.empty());
    // The store is written by the thread pool after DrawField has returned, so the test waits
    // before looking for it.
    detail::AwaitIdlePool(std::chrono::seconds(10));
    std::vector<std::filesystem::path> stores;
    for (const auto& entry : std::filesystem::directory_iterator(home / "cache/fonts")) stores.push_back(entry.path());
    ASSERT_EQ(stores.size(), 1u);

    // The first pixel follows a mark of five bytes, the key and the sizes.
    Bytes stored = ReadFile(stores[0]);
    ASSERT_EQ(stored.size(), 33 + drawn.pixels.size());
    // Flipping the first pixel marks the store: if the flipped value comes back, the glyph was
    // read and not drawn again.
    stored[33] ^= 0xFF;
    WriteFileAtomically(stores[0], stored);
    const GlyphPicture kept = Typeface(font).DrawField('A', Font::kFieldSize, Font::kFieldSpread);
    EXPECT_EQ(kept.size, drawn.size);
    EXPECT_EQ(kept.pixels[0], drawn.pixels[0] ^ 0xFF);

    // Twenty bytes end inside the 33 that precede the pixels, so the store cannot be read. The
    // glyph must then match the first drawing, without the flipped pixel.
    WriteFileAtomically(stores[0], ByteSpan(stored).first(20));
    EXPECT_EQ(Typeface(font).DrawField('A', Font::kFieldSize, Font::kFieldSpread).pixels, drawn.pixels);
    EXPECT_TRUE(log.Contains("cannot be read, so its glyphs are drawn and written anew"));
    detail::AwaitIdlePool(std::chrono::seconds(10));
    EXPECT_EQ(ReadFile(stores[0]).size(), stored.size());
}

TEST_F(Texts, ABitmapFontScalesItsGlyphsAndSkipsTheOthers) {
    // The font is made for size 10, so at size 20 everything doubles: the 8 by 10 glyph becomes 16
    // by 20, its offset of 1 becomes 2 and its advance of 9 becomes 18.
    Font& digits = Font::FromPicture(Create<Texture2D>(32, 16), 10, {{"7", {16, 0, 8, 10}, {1, 0}, 9}});
    auto& text = Show("7?7");
    text.SetFont(digits);
    Step();
    // The text's left edge is at -300. The second 7 follows directly after one advance of 18, so
    // the question mark, which the font lacks, takes no room.
    EXPECT_THAT(QuadOf(text, 2), IsRect(-300 + 18 + 2, 180, 16, 20));
    // The glyph's top left corner in the 32 by 16 texture: 16 / 32 and 10 / 16.
    EXPECT_THAT(text.Geometry().Vertices()[0].uv0, IsAt(0.5f, 0.625f));

    // Once its font is gone the text falls back to one that also has the question mark.
    digits.DestroyImmediate();
    Step();
    EXPECT_EQ(Drawn(text), "7?7");
}

}  // namespace
}  // namespace noxa::test
