/*
 * Checks the LZMA and zip coders against the xz, zip and unzip programs in both directions, and
 * checks how they fail. The fixture makes 300000 bytes of text and stores them in a temporary
 * folder as plain; the tests pack that text with one side and unpack it with the other. Damaged
 * input has to end in an Error without harm to the file being decoded. Output is bounded by the
 * caller's limit and by the size the container states.
 */
#include "resources/coders/coder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "support/folders.h"
#include "support/programs.h"

namespace noxa {
namespace {

using namespace testing;

class Coders : public Test {
protected:
    Coders() {
        // The loop ends near i = 31463, so i * i stays below the largest 32-bit int. The numbers
        // do not repeat as a block, yet they are only digits and spaces, so the text compresses
        // without collapsing to almost nothing.
        for (int i = 0; content.size() < 300000; ++i) content += std::to_string(i * i) + " ";
        content.resize(300000);
        folder.Write("plain", content);
    }
    std::string Tool(std::vector<std::string> command) { return test::Output(std::move(command), folder.Path()); }

    test::TempFolder folder;
    std::string content;
};

TEST_F(Coders, LzmaIsReadAndWrittenAsXzDoes) {
    GP_Coder::Encode(GP_CodeType::LZMAZip, folder / "plain", folder / "ours.lzma");
    // The .lzma header is 13 bytes: one properties byte, four for the dictionary size and eight
    // for the unpacked size, low byte first. Here e0 93 04 is 0x0493e0 = 300000, so our writer
    // states the size up front.
    EXPECT_EQ(ToHex(AsBytes(folder.Read("ours.lzma").substr(0, 13))), "5d00004000e093040000000000");
    EXPECT_TRUE(Tool({"xz", "--format=lzma", "-dc", "ours.lzma"}) == content);

    const std::string theirs = folder.Write("theirs", Tool({"xz", "--format=lzma", "-c", "plain"}));
    // The packed size has to be read before the decode, which replaces the file with its unpacked
    // content.
    const int64_t storedSize = std::ssize(folder.Read("theirs"));
    GP_LZMACoder coder;
    // Input and output are the same path. The result goes through a .temp file beside it, which
    // must be gone after success.
    GP_Coder::Decode(coder, theirs, theirs);
    EXPECT_TRUE(folder.Read("theirs") == content);
    EXPECT_FALSE(folder.Has("theirs.temp"));
    // DecodedSize counts the packed bytes consumed, while TotalSize is the unpacked size.
    EXPECT_EQ(coder.DecodedSize, storedSize);
    EXPECT_EQ(coder.TotalSize, 300000);
}

TEST_F(Coders, BytesSurviveTheRoundTripEvenWhenThereAreNone) {
    for (const GP_CodeType type : {GP_CodeType::Zip, GP_CodeType::LZMAZip}) {
        for (const std::string& text : {std::string(), content}) {
            Bytes packed;
            // Starts with one byte in it, so that the empty text passes only if the coder clears
            // its output.
            Bytes unpacked{1};
            GP_Coder::Get(type)->Encode(AsBytes(text), packed, "Recordings");
            // Despite its name, the overload without an entry name unpacks.
            GP_Coder::Get(type)->Encode(packed, unpacked);
            EXPECT_TRUE(AsText(unpacked) == text);
        }
    }
    EXPECT_EQ(GP_Coder::Get(static_cast<GP_CodeType>(2)), nullptr);
}

TEST_F(Coders, ADamagedInPlaceDecodeLeavesTheInputAlone) {
    GP_Coder::Encode(GP_CodeType::LZMAZip, folder / "plain", folder / "good");
    const std::string good = folder.Read("good");
    // Keeps the properties byte but sets the dictionary size to 0xFFFFFFFF. The rest, from offset
    // 5, is the good file, so the decoder has to refuse the header itself and not fail on the
    // data.
    const std::string greedy = "\x5d\xff\xff\xff\xff" + good.substr(5);
    // The cuts fall in the middle of the data, inside the 13-byte header (7 bytes) and before any
    // byte at all.
    for (const std::string& damaged : {good.substr(0, good.size() / 2), good.substr(0, 7), std::string(), greedy}) {
        const std::string path = folder.Write("bad", damaged);
        EXPECT_THROW(GP_Coder::Decode(GP_CodeType::LZMAZip, path, path), Error);
        EXPECT_TRUE(folder.Read("bad") == damaged);
        // After a failure the .temp file stays behind, so the later rounds also show that a
        // leftover one does not get in the way.
        EXPECT_TRUE(folder.Has("bad.temp"));
    }
}

TEST_F(Coders, ZipIsReadAndWrittenAsTheZipToolsDo) {
    GP_ZipCoder coder;
    coder.Password = "word";
    // Above the 0 to 9 that zlib knows; the coder must still accept it and compress to under
    // 200000 bytes.
    coder.CompressLevel = 12;
    Bytes packed;
    coder.Encode(AsBytes(content), packed, "Recordings");
    folder.Write("ours.zip", AsText(packed));
    EXPECT_LT(packed.size(), content.size() * 2 / 3);
    EXPECT_TRUE(Tool({"unzip", "-P", "word", "-p", "ours.zip", "Recordings"}) == content);

    // The second entry must not show up in the output: decoding a zip yields its first entry only.
    folder.Write("second", "ignored");
    Tool({"zip", "theirs.zip", "plain", "second"});
    GP_Coder::Decode(GP_CodeType::Zip, folder / "theirs.zip", folder / "out");
    EXPECT_TRUE(folder.Read("out") == content);

    std::string damaged = folder.Read("theirs.zip");
    // Flips one bit inside the packed data of the first entry, leaving its headers intact.
    damaged[5000] ^= 1;
    EXPECT_THROW(GP_ZipCoder().Encode(AsBytes(damaged), packed), Error);
}

/// A zip whose headers claim `claimed` bytes for an entry that holds more, as one made to fill the memory would.
std::string WithClaimedSize(std::string zip, uint32_t claimed) {
    // The unpacked size lies 22 bytes into the local header and 24 into the central one, low byte
    // first: 1000 = 0x3E8 is stored as E8 03 00 00. Both copies are changed so that they agree.
    for (const auto& [signature, sizeOffset] : {std::pair{"PK\3\4", 22}, std::pair{"PK\1\2", 24}}) {
        const size_t header = zip.find(signature);
        for (int i = 0; i < 4; ++i) zip.at(header + sizeOffset + i) = static_cast<char>(claimed >> (8 * i));
    }
    return zip;
}

TEST_F(Coders, DecodingStopsAtTheLimitAndAtTheSizeThatTheContainerStates) {
    GP_Coder::Encode(GP_CodeType::LZMAZip, folder / "plain", folder / "ours.lzma");
    folder.Write("marker.lzma", Tool({"xz", "--format=lzma", "-c", "plain"}));  // States no size, ends with a marker.
    std::string understated = folder.Read("ours.lzma");
    // The size field follows the properties byte and the four dictionary bytes. The explicit
    // length 8 is needed because the literal contains zero bytes.
    understated.replace(5, 8, std::string("\xE8\x03\0\0\0\0\0\0", 8));  // Claims 1000 bytes.
    folder.Write("understated.lzma", understated);
    Tool({"zip", "-q", "plain.zip", "plain"});
    folder.Write("lying.zip", WithClaimedSize(folder.Read("plain.zip"), 1000));

    struct Case {
        const char* file;
        GP_CodeType type;
        int64_t limit;
        bool refused;        // With `DecodeLimitError`, as opposed to a plain `Error` or none.
        size_t mostWritten;  // What may reach the output before it fails.
    };
    const int64_t whole = std::ssize(content);
    // A limit one below a stated size is refused with nothing written, since the header alone
    // shows it. marker.lzma states no size, so the limit can only strike while data flows and up
    // to 1000 bytes may be out by then. In the -1 rows the container's own claim of 1000 is the
    // bound.
    for (const Case& test : {
             Case{"ours.lzma", GP_CodeType::LZMAZip, whole, false, content.size()},
             Case{"ours.lzma", GP_CodeType::LZMAZip, whole - 1, true, 0},
             Case{"marker.lzma", GP_CodeType::LZMAZip, whole, false, content.size()},
             Case{"marker.lzma", GP_CodeType::LZMAZip, 1000, true, 1000},
             Case{"understated.lzma", GP_CodeType::LZMAZip, -1, false, 1000},
             Case{"plain.zip", GP_CodeType::Zip, whole, false, content.size()},
             Case{"plain.zip", GP_CodeType::Zip, whole - 1, true, 0},
             Case{"lying.zip", GP_CodeType::Zip, -1, false, 1000},
         }) {
        SCOPED_TRACE(Format("{0} with a limit of {1}", test.file, test.limit));
        const auto coder = GP_Coder::Get(test.type);
        coder->DecodeLimit = test.limit;
        std::ifstream in(folder / test.file, std::ios::binary);
        std::ostringstream out;
        // A row that allows the full size is one that must succeed, so mostWritten also selects
        // the kind of check.
        const bool fits = test.mostWritten == content.size();
        if (fits) {
            coder->Decode(in, out);
            EXPECT_TRUE(out.view() == content);
        } else if (test.refused) {
            EXPECT_THROW(coder->Decode(in, out), DecodeLimitError);
        } else {
            EXPECT_THROW(coder->Decode(in, out), Error);
        }
        // The stream keeps what was written before a throw, so the bound is checked for failed
        // decodes too.
        EXPECT_LE(out.view().size(), test.mostWritten);
    }
}

}  // namespace
}  // namespace noxa
