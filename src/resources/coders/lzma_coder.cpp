#include <lzma.h>

#include <array>
#include <istream>
#include <optional>
#include <ostream>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "resources/coders/coder.h"

namespace noxa {
namespace {

constexpr uint32_t kDictionarySize = 4 << 20;
constexpr size_t kBlockSize = 64 << 10;
/// The dictionary size comes from the container's header. This is several times what any usual setting needs.
constexpr uint64_t kDecoderMemoryLimit = 256 << 20;

void Check(lzma_ret result) {
    switch (result) {
        case LZMA_OK:
        case LZMA_STREAM_END: return;
        case LZMA_BUF_ERROR: throw Error("The LZMA data ends too early");
        case LZMA_FORMAT_ERROR:
        case LZMA_OPTIONS_ERROR: throw Error("The data is not an LZMA container");
        case LZMA_DATA_ERROR: throw Error("The LZMA data is damaged");
        case LZMA_MEMLIMIT_ERROR: throw Error("The LZMA container asks for too much memory");
        default: throw Error(Format("LZMA coding failed with code {0}", result));
    }
}

Bytes Header(const lzma_options_lzma& options, int64_t decodedSize) {
    ByteWriter header;
    header.Write(static_cast<uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc));
    header.Write(options.dict_size);
    header.Write(decodedSize);
    return header.Take();
}

/// The size in the header, read without moving the stream; none when the input is too short to hold a header.
std::optional<int64_t> StatedSize(std::istream& in) {
    const auto start = in.tellg();
    std::array<char, 13> header{};
    in.read(header.data(), header.size());
    const bool whole = in.gcount() == std::ssize(header);
    in.clear();
    if (!in.seekg(start)) throw Error("The coder's input is not seekable");
    if (!whole) return std::nullopt;
    return ByteReader(AsBytes(std::string_view(header.data(), header.size())).subspan(5)).Read<int64_t>();
}

}  // namespace

class GP_LZMACoder::Stream : public lzma_stream {
public:
    Stream() : lzma_stream(LZMA_STREAM_INIT) {}
    ~Stream() { lzma_end(this); }
    Stream(const Stream&) = delete;
};

void GP_LZMACoder::Encode(std::istream& in, std::ostream& out, const std::string& /*inName*/) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    options.dict_size = kDictionarySize;
    options.ext_flags = 0;
    // The library's own writer of this container stores no size and ends with a marker, so the header is ours.
    const std::array<lzma_filter, 2> filters{{{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}}};
    Stream stream;
    Check(lzma_raw_encoder(&stream, filters.data()));
    WriteAll(out, Header(options, RemainingLength(in)));
    Pump(stream, in, out, -1);
}

void GP_LZMACoder::Decode(std::istream& in, std::ostream& out) {
    // The library stops at the stated size by itself; a stated size past the limit need not be decoded to be refused.
    if (const std::optional<int64_t> size = StatedSize(in); size && *size >= 0) CheckDecodedSize(*size);
    Stream stream;
    Check(lzma_alone_decoder(&stream, kDecoderMemoryLimit));
    Pump(stream, in, out, DecodeLimit);
}

void GP_LZMACoder::SetProgress(int64_t inSize, int64_t outSize) {
    DecodedSize = inSize;
    TotalSize = outSize;
    ProgressValue = static_cast<float>(inSize) / static_cast<float>(std::max<int64_t>(outSize, 1));
}

void GP_LZMACoder::Pump(Stream& stream, std::istream& in, std::ostream& out, int64_t limit) {
    Bytes input(kBlockSize);
    Bytes output(kBlockSize);
    lzma_action action = LZMA_RUN;
    for (lzma_ret result = LZMA_OK; result != LZMA_STREAM_END;) {
        if (stream.avail_in == 0 && action == LZMA_RUN) {
            stream.next_in = input.data();
            stream.avail_in = ReadSome(in, input);
            if (stream.avail_in < input.size()) action = LZMA_FINISH;
        }
        stream.next_out = output.data();
        stream.avail_out = output.size();
        result = lzma_code(&stream, action);
        Check(result);
        if (limit >= 0) CheckDecodedSize(static_cast<int64_t>(stream.total_out));
        WriteAll(out, ByteSpan(output).first(output.size() - stream.avail_out));
        SetProgress(static_cast<int64_t>(stream.total_in), static_cast<int64_t>(stream.total_out));
    }
    out.flush();
}

}  // namespace noxa
