/*
 * Turns the bytes of a WAV or Ogg file into interleaved 16-bit samples. The WAV path walks the
 * chunks with a ByteReader: ReadFormat must accept the format first, because ReadSamples divides
 * by its sample size and channel count unchecked. The Ogg path leaves the decoding to stb_vorbis
 * and gathers its blocks.
 */
#include "engine/audio/sound.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/scope_exit.h"
#include "engine/math/scalar.h"

namespace noxa {
namespace {

struct WavFormat {
    static constexpr uint16_t kInteger = 1, kFloat = 3, kExtensible = 0xFFFE;

    uint16_t encoding = 0;
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t bits = 0;
};

WavFormat ReadFormat(ByteSpan chunk) {
    ByteReader reader(chunk);
    WavFormat format;
    format.encoding = reader.Read<uint16_t>();
    format.channels = reader.Read<uint16_t>();
    format.frequency = reader.Read<uint32_t>();
    // Passes over the byte rate (4 bytes) and the block size (2), which follow from the other
    // fields.
    reader.Skip(6);
    format.bits = reader.Read<uint16_t>();
    if (format.encoding == WavFormat::kExtensible) {
        // The extensible form keeps the real encoding in the first two bytes of its subformat
        // identifier, behind the extension size (2), the valid bits (2) and the channel mask (4).
        reader.Skip(8);
        format.encoding = reader.Read<uint16_t>();
    }

    // Whole bytes only, and at least one, so that the sample size is never zero and each sample
    // starts on a byte.
    const bool integer = format.encoding == WavFormat::kInteger && format.bits % 8 == 0 && format.bits >= 8;
    const bool real = format.encoding == WavFormat::kFloat && format.bits == 32;
    if (!(integer || real) || format.channels == 0 || format.frequency == 0 || format.frequency > 384000) {
        throw Error(Format("Unsupported WAV sound: encoding {0}, {1} bits, {2} channels, {3} Hz", format.encoding,
                           format.bits, format.channels, format.frequency));
    }
    return format;
}

int16_t ReadSample(ByteReader& reader, const WavFormat& format) {
    if (format.encoding == WavFormat::kFloat) {
        // The clamp keeps samples beyond full scale from overflowing 16 bits; 1 becomes 32767 and
        // -1 becomes -32767.
        return static_cast<int16_t>(RoundToInt(Clamp(reader.Read<float>(), -1, 1) * 32767));
    }
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (format.bits == 8) return static_cast<int16_t>((reader.Read<uint8_t>() - 128) * 256);
    // Little-endian samples end with their highest bytes, so a 24-bit one skips 1 byte and a
    // 32-bit one 2, keeping the top 16 bits.
    reader.Skip(format.bits / 8 - 2);
    return reader.Read<int16_t>();
}

Sound ReadSamples(ByteSpan chunk, const WavFormat& format) {
    Sound sound{.channels = std::min<int>(format.channels, 2), .frequency = static_cast<int>(format.frequency)};
    const size_t sampleSize = format.bits / 8;
    // The division drops an incomplete last frame: 1003 bytes of 16-bit stereo make 250 frames,
    // and 3 bytes stay unread.
    const size_t frames = chunk.size() / (sampleSize * format.channels);
    sound.samples.reserve(frames * sound.channels);
    ByteReader reader(chunk);
    for (size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < sound.channels; ++channel) sound.samples.push_back(ReadSample(reader, format));
        // Moves to the next frame: with six 16-bit channels, 4 bytes are read and 8 skipped.
        reader.Skip(sampleSize * (format.channels - sound.channels));
    }
    return sound;
}

}  // namespace

Sound Sound::FromWav(ByteSpan file) {
    if (file.size() < 12 || !AsText(file).starts_with("RIFF") || AsText(file.subspan(8, 4)) != "WAVE") {
        throw Error("Not a WAV file");
    }
    ByteReader reader(file.subspan(12));
    std::optional<WavFormat> format;
    while (!reader.AtEnd()) {
        const std::string_view name = reader.ReadText(4);
        const ByteSpan chunk = reader.ReadBytes(reader.Read<uint32_t>());
        if (name == "fmt ") format = ReadFormat(chunk);
        // A data chunk is of use only once the format is known; one that comes earlier is passed
        // over.
        if (name == "data" && format) return ReadSamples(chunk, *format);
        // Chunks are padded to an even length, and the padding is not part of the stored size.
        reader.Skip(chunk.size() % 2);
    }
    throw Error("The WAV file holds no sound");
}

Sound Sound::FromOgg(ByteSpan file) {
    int fault = 0;
    stb_vorbis* stream = stb_vorbis_open_memory(file.data(), static_cast<int>(file.size()), &fault, nullptr);
    if (!stream) throw Error(Format("Not an Ogg Vorbis file (fault {0})", fault));
    // Closes the stream on each way out, including the throw below.
    const ScopeExit close([stream] { stb_vorbis_close(stream); });

    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    Sound sound{.channels = std::min(info.channels, 2), .frequency = static_cast<int>(info.sample_rate)};
    std::array<int16_t, 4096> block;
    while (const int frames =
               stb_vorbis_get_samples_short_interleaved(stream, sound.channels, block.data(), block.size())) {
        // The count is per channel, so a full stereo block of 4096 values comes back as 2048
        // frames.
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + frames * sound.channels);
    }
    if (sound.samples.empty() || sound.frequency <= 0) throw Error("The Ogg file holds no sound");
    return sound;
}

}  // namespace noxa
