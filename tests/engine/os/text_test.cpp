/*
 * Checks regular expressions, character encodings and URL escaping on UTF-8 text. Positions in
 * regex results count whole characters, not bytes, and the samples mix one-, three- and four-byte
 * characters to prove it.
 */
#include <gmock/gmock.h>

#include "engine/core/error.h"
#include "engine/os/encoding.h"
#include "engine/os/regex.h"
#include "engine/os/web/url.h"

namespace noxa {
namespace {

using namespace testing;

TEST(RegexTest, PlacesCountCharacters) {
    const Regex link("<href=(.+?)>(x)?(.+?)</href>", {.ignoreCase = true});
    const std::string line = "你好<href=甲>去</href>😀<HREF=b>乙丙</href>";
    const auto matches = link.Matches(line);
    ASSERT_THAT(matches, SizeIs(2));
    EXPECT_EQ(matches[0].index, 2u);
    // "<href=甲>" has 8 characters, "去" 1 and "</href>" 7, which makes 16. The match thus ends at
    // 18, the emoji counts as one, and the next match begins at 19.
    EXPECT_EQ(matches[0].length, 16u);
    EXPECT_FALSE(matches[1].groups[2].matched);
    EXPECT_EQ(matches[1].groups[3].index, 27u);
    EXPECT_EQ(matches[1].groups[3].value, "乙丙");
    // The search starts at character 3, yet the index is still counted from the start of the text.
    EXPECT_EQ(link.Match(line, 3)->index, 19u);
    EXPECT_EQ(Regex("(?<=(中))文").Match("é中文")->groups[1].index, 1u);
}

TEST(RegexTest, ReplacesAndSplits) {
    // "$$" yields one dollar sign, and "$7" stays as written because there is no group 7.
    EXPECT_EQ(Regex(R"(&(\d+))").Replace("a&12b&3", "<$1$$$7>"), "a<12$$7>b<3$$7>");
    // Empty matches count too: one before "中", one after the matched "x" and one at the end.
    EXPECT_EQ(Regex("x*").Replace("中x文", "-"), "-中--文-");
    EXPECT_EQ(Regex(R"([\u4e00-\u9fa5])").Replace("a\xFF中b", "*"), "a\xFF*b");
    EXPECT_THAT(Regex(",\\s*").Split("a, b,,"), ElementsAre("a", "b", "", ""));
    EXPECT_TRUE(Regex("^" + Regex::Escape("[a.b]\\(") + "$").IsMatch("[a.b]\\("));
    // Matching must not use stack for each repetition, or a text this long could overflow it.
    EXPECT_TRUE(Regex("^(a|b)*$").IsMatch(std::string(100'000, 'a')));
    EXPECT_THROW(Regex("(a"), Error);
}

TEST(RegexTest, Unescapes) {
    EXPECT_EQ(Regex::Unescape(R"(a\n\\n\x41\u4E2D\1011\cj\.\，\uD83D\uDE00)"), "a\n\\nA中A1\n.，😀");
    for (const char* bad : {"a\\", "\\q", "\\8", "\\_", "\\中", "\\x4", "\\u12g4", "\\c1"}) {
        EXPECT_THROW(Regex::Unescape(bad), Error) << bad;
    }
}

TEST(EncodingTest, ConvertsBothWaysAndMarksWhatItCannot) {
    const Bytes gb{0xD6, 0xD0, 0xCE, 0xC4, 'a'};
    EXPECT_EQ(DecodeText(gb, Encoding::Gb2312), "中文a");
    EXPECT_EQ(EncodeText("中文a", Encoding::Gb2312), gb);
    EXPECT_EQ(AsText(EncodeText("a😀b", Encoding::Gb2312)), "a?b");
    EXPECT_EQ(DecodeText(Bytes{'a', 0xD6}, Encoding::Gb2312), "a\uFFFD");

    EXPECT_EQ(EncodeText("中😀", Encoding::Utf16), (Bytes{0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE}));
    // The mark FE FF overrides the encoding passed in and selects big-endian UTF-16. The odd last
    // byte becomes U+FFFD.
    EXPECT_EQ(DecodeFileText(Bytes{0xFE, 0xFF, 0x4E, 0x2D, 0x00}, Encoding::Gb2312), "中\uFFFD");
    EXPECT_EQ(EncodeText(std::string(20'000, 'a'), Encoding::Utf16).size(), 40'000u);
}

TEST(UrlTest, Escapes) {
    EXPECT_EQ(EscapeUrl("a b+&=/中-_."), "a+b%2B%26%3D%2F%E4%B8%AD-_.");
    // The plus sign stays, so this does not undo the way EscapeUrl writes a space; malformed
    // percent signs are kept as text.
    EXPECT_EQ(DecodePercents("%e4%B8%AD+%2z%"), "中+%2z%");
}

}  // namespace
}  // namespace noxa
