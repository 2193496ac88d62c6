/*
 * Pins down the text, byte, JSON and container helpers with small inputs and their exact results.
 * Many cases sit at an edge, such as malformed placeholders, broken UTF-8, truncated data, very
 * deep nesting and a double release, which must give an error or a defined substitute.
 */
#include "engine/core/text.h"

#include "engine/core/bytes.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/pool.h"
#include "engine/core/time.h"
#include "support/engine_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

TEST(Format, FillsPlaceholdersInEveryStyle) {
    const std::pair<std::string, const char*> cases[] = {
        {Format("{1}-{0}-{1} {{x}}", "a", 2), "2-a-2 {x}"},
        {Format("{0:x2}/{1:X4}/{2:x}", 10, 0xBEE, -1), "0a/0BEE/ffffffff"},
        {Format("{0:N2} {1:N0}", 1234567.891, -1234), "1,234,567.89 -1,234"},
        {Format("{0} {1} {2}", 3.f, 0.1f, true), "3 0.1 True"},
        {Format("{0:F1} {1:F0} {2:D2} {3:D3}", -0.04, 2.5, 7, -7), "0.0 3 07 -007"},
        {Format("{0:0.##} {1:0.##} {2:000.0}", 1.5, 2.004, 7.25), "1.5 2 007.3"},
        {Format("[{0,4}][{0,-3}]", "汉"), "[   汉][汉  ]"},
        {FormatDate(DateTime(std::chrono::milliseconds(951782407089)), "yyyyMMdd HH:mm:ss.fff", TimeZone::Utc),
         "20000229 00:00:07.089"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    for (const char* bad : {"{1}", "{", "}", "{a}", "{-1}", "{0,99999999}", "{0:Q}"})
        EXPECT_THROW(Format(bad, 1), Error) << bad;
}

TEST(Text, CountsCharactersAndSurvivesBadBytes) {
    EXPECT_EQ(text::Length("a汉😀"), 3u);
    EXPECT_EQ(text::Substring("a汉😀b", 1, 2), "汉😀");
    EXPECT_EQ(text::Encode(U"aé汉😀"), "aé汉😀");
    // C0 80 is an overlong form and E6 B1 a character cut short; each of these bytes gives one
    // replacement character, and the z between them survives.
    EXPECT_EQ(text::Decode("\xC0\x80z\xE6\xB1"), U"\uFFFD\uFFFDz\uFFFD\uFFFD");
    EXPECT_EQ(text::ToLower("ÄБC\xFF"), "äбc\xFF");
    EXPECT_EQ(text::Trim("\u3000 a b\t"), "a b");
    EXPECT_THAT(text::Split(";a;", ';'), ElementsAre("", "a", ""));
    // The byte order mark is dropped, "\r\n" and a lone "\r" each end one line, and the last "\n"
    // opens no further one.
    EXPECT_THAT(text::Lines("\xEF\xBB\xBFz\r\n\ry\n"), ElementsAre("z", "", "y"));
    EXPECT_EQ(text::ParseInt(" +12 "), 12);
    for (const char* bad : {"", "1.0", "2147483648", "1x", "+-1"}) EXPECT_FALSE(text::ParseInt(bad)) << bad;
}

TEST(Bytes, ReaderNeverLeavesItsData) {
    const Bytes data{0x12, 0x34, 0xAC, 0x02, 0xFF};
    ByteReader reader(data, std::endian::big);
    EXPECT_EQ(reader.Read<uint16_t>(), 0x1234);
    // AC 02 carries seven bits a byte, the lowest first: 0x2C + (2 << 7) = 44 + 256 = 300.
    EXPECT_EQ(reader.ReadVarUInt(), 300u);
    // Only FF is left: too little for two elements, and as a number it announces a byte that does
    // not come.
    EXPECT_THROW(reader.CheckedCount(2), Error);
    EXPECT_THROW(reader.ReadBytes(SIZE_MAX), Error);
    EXPECT_THROW(reader.ReadVarUInt(), Error);
}

TEST(Bytes, EncodingsAndHashesMatchPublishedVectors) {
    EXPECT_EQ(ToBase64(AsBytes("fooba")), "Zm9vYmE=");
    EXPECT_EQ(FromBase64("Zm9v\nYg=="), ToBytes("foob"));
    EXPECT_FALSE(FromBase64("Zm9vY"));
    // The checksum of the first part is the start for the second, so data may come in pieces.
    EXPECT_EQ(Crc32(AsBytes("6789"), Crc32(AsBytes("12345"))), 0xCBF43926);
    EXPECT_EQ(StableHash128("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Json, KeepsOrderAndWideNumbersAndRefusesBadInput) {
    const char* text = R"({"z":18446744073709551615,"a":[-1,0.5,null,"汉"]})";
    EXPECT_EQ(Json::Parse(text).Dump(), text);
    EXPECT_EQ(Json(0.1f).Dump(), "0.1");
    EXPECT_THROW(Json::Parse("{\"a\":}"), Error);
    EXPECT_THROW(Json::Parse(std::string(100000, '[')), Error);
}

TEST(Containers, MapKeepsFirstAddedOrderAndPoolRefusesADoubleRelease) {
    OrderedMap<std::string, int> map{{"z", 1}, {"m", 2}, {"a", 3}};
    // A new value leaves z in its place, while m, erased and added again, goes to the end.
    map.insert_or_assign("z", 4);
    map.erase("m");
    map["m"] = 5;
    const auto copy = map;
    map.clear();
    EXPECT_THAT(copy, ElementsAre(std::pair("z", 4), std::pair("a", 3), std::pair("m", 5)));

    Pool<int> pool([](int& number) { number = 0; });
    const auto item = pool.Get();
    pool.Release(item);
    EXPECT_THROW(pool.Release(item), Error);
    EXPECT_EQ(pool.Get(), item);
}

}  // namespace
}  // namespace noxa::test
