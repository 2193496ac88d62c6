#include "engine/gfx/resources/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <climits>

#include "engine/core/bytes.h"
#include "engine/core/error.h"
#include "engine/core/format.h"

namespace noxa {
namespace {

/// Files run from the top row to the bottom one, and pictures the other way.
std::vector<Color32> Flipped(const Color32* pixels, int width, int height) {
    std::vector<Color32> flipped;
    flipped.reserve(size_t(width) * height);
    for (size_t row = height; row-- > 0;)
        flipped.insert(flipped.end(), pixels + row * width, pixels + (row + 1) * width);
    return flipped;
}

void AppendTo(void* file, void* data, int size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<Bytes*>(file)->insert(static_cast<Bytes*>(file)->end(), bytes, bytes + size);
}

/// The decoder sizes its buffers by what a PNG claims: the length of a chunk, and the pixels of the header. A file
/// that claims more than its bytes can hold is refused before that, so that a few bytes cannot ask for gigabytes.
void CheckPngClaims(ByteSpan file) {
    constexpr uint64_t kMostDeflateExpands = 1032;
    ByteReader reader(file, std::endian::big);
    reader.Skip(8);
    uint64_t pixelBits = 0, compressed = 0;
    // A file cut short in a chunk's header or its check sum is the decoder's to judge.
    while (reader.Remaining() >= 8) {
        const auto length = reader.Read<uint32_t>();
        const std::string_view type = reader.ReadText(4);
        if (length > reader.Remaining()) throw Error("The picture is damaged (a chunk runs past the end of the file)");
        ByteReader data(reader.ReadBytes(length), std::endian::big);
        if (type == "IHDR") {
            const auto width = data.Read<uint32_t>(), height = data.Read<uint32_t>();
            const auto depth = data.Read<uint8_t>(), colour = data.Read<uint8_t>();
            Picture::CheckSize(static_cast<int>(std::min<uint32_t>(width, INT_MAX)),
                               static_cast<int>(std::min<uint32_t>(height, INT_MAX)));
            const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
            pixelBits = uint64_t{width} * height * depth * channels;
        } else if (type == "IDAT") {
            compressed += length;
        }
        if (type == "IEND" || reader.Remaining() < 4) break;
        reader.Skip(4);
    }
    if (pixelBits / 8 > (compressed + 1) * kMostDeflateExpands) {
        throw Error("The picture is damaged (it claims more pixels than its data can hold)");
    }
}

/// The decoder reads a Huffman table that no segment has defined out of memory that it never filled. A scan that uses
/// such a table is refused before that: a sound file defines every table that it uses.
void CheckJpegTables(ByteSpan file) {
    std::array<bool, 8> defined{};  // DC tables 0 to 3, then AC tables 0 to 3.
    bool progressive = false;
    ByteReader reader(file, std::endian::big);
    reader.Skip(2);
    // A file that ends early, or a marker that the walk does not know, is the decoder's to judge.
    while (reader.Remaining() >= 4) {
        if (reader.Read<uint8_t>() != 0xFF) return;
        const auto marker = reader.Read<uint8_t>();
        if (marker == 0xFF) {
            reader.Seek(reader.Position() - 1);
            continue;
        }
        if (marker == 0xD9) return;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        const auto length = reader.Read<uint16_t>();
        if (length < 2 || length - 2u > reader.Remaining()) return;
        ByteReader segment(reader.ReadBytes(length - 2u), std::endian::big);
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) progressive = true;
        if (marker == 0xC4) {
            while (!segment.AtEnd()) {
                const auto kind = segment.Read<uint8_t>();
                size_t symbols = 0;
                for (int bits = 0; bits < 16; ++bits) symbols += segment.Read<uint8_t>();
                segment.Skip(symbols);
                if ((kind & 0x0F) < 4 && (kind >> 4) < 2) defined.at((kind >> 4) * 4 + (kind & 0x0F)) = true;
            }
        } else if (marker == 0xDA) {
            const auto components = segment.Read<uint8_t>();
            std::vector<uint8_t> tables(components);
            for (uint8_t& pair : tables) {
                segment.Skip(1);
                pair = segment.Read<uint8_t>();
            }
            const auto first = segment.Read<uint8_t>();
            segment.Skip(1);
            const auto approximation = segment.Read<uint8_t>();
            const bool usesDc = !progressive || (first == 0 && (approximation >> 4) == 0);
            const bool usesAc = !progressive || first != 0;
            for (const uint8_t pair : tables) {
                const bool dcMissing = usesDc && ((pair >> 4) > 3 || !defined[pair >> 4]);
                const bool acMissing = usesAc && ((pair & 0x0F) > 3 || !defined[4 + (pair & 0x0F)]);
                if (dcMissing || acMissing) throw Error("The picture is damaged (a scan uses a table that it lacks)");
            }
            // The coded data runs to the next marker that is no stuffed byte and no restart.
            while (reader.Remaining() >= 2) {
                const size_t at = reader.Position();
                const bool isMarker = reader.Read<uint8_t>() == 0xFF && reader.Read<uint8_t>() != 0x00;
                const bool isRestart = isMarker && file[at + 1] >= 0xD0 && file[at + 1] <= 0xD7;
                if (isMarker && !isRestart) {
                    reader.Seek(at);
                    break;
                }
                reader.Seek(at + 1);
            }
        }
    }
}

void CheckLargestSide(const Picture& picture, int largestSide) {
    if (picture.width > largestSide || picture.height > largestSide) {
        throw Error(Format("The picture is {0} by {1} pixels, larger than the {2} by {2} allowed here", picture.width,
                           picture.height, largestSide));
    }
}

}  // namespace

void Picture::CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw Error(Format("A picture or a texture cannot be {0} by {1} pixels", width, height));
    }
}

Picture::Picture(int pictureWidth, int pictureHeight, Color32 fill) : width(pictureWidth), height(pictureHeight) {
    CheckSize(width, height);
    pixels.assign(size_t(width) * height, fill);
}

Picture Picture::Decode(ByteSpan file) {
    return Decode(file, kMaxSize);
}

Picture Picture::Decode(ByteSpan file, int largestSide) {
    // The decoder knows more formats, some without a signature; outside bytes should not reach those.
    const bool isKnown = AsText(file).starts_with("\x89PNG") || AsText(file).starts_with("\xFF\xD8");
    if (!isKnown || file.size() > INT_MAX) throw Error("The picture is neither PNG nor JPEG");

    if (AsText(file).starts_with("\x89PNG")) CheckPngClaims(file);
    if (AsText(file).starts_with("\xFF\xD8")) CheckJpegTables(file);
    Picture picture;
    const int size = static_cast<int>(file.size());
    if (stbi_info_from_memory(file.data(), size, &picture.width, &picture.height, nullptr)) {
        CheckSize(picture.width, picture.height);
        CheckLargestSide(picture, largestSide);
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(file.data(), size, &picture.width, &picture.height, nullptr, 4), stbi_image_free);
    if (!decoded) throw Error(Format("The picture is damaged ({0})", stbi_failure_reason()));
    CheckLargestSide(picture, largestSide);
    picture.pixels = Flipped(reinterpret_cast<const Color32*>(decoded.get()), picture.width, picture.height);
    return picture;
}

Bytes Picture::EncodePng() const {
    CheckSize(width, height);
    Bytes file;
    stbi_write_png_to_func(AppendTo, &file, width, height, 4, Flipped(pixels.data(), width, height).data(), 0);
    return file;
}

Bytes Picture::EncodeJpeg(int quality) const {
    CheckSize(width, height);
    Bytes file;
    stbi_write_jpg_to_func(AppendTo, &file, width, height, 4, Flipped(pixels.data(), width, height).data(),
                           Clamp(quality, 1, 100));
    return file;
}

}  // namespace noxa
