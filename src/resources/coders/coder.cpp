#include "resources/coders/coder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/os/settings.h"

namespace noxa {
namespace {

using Transcode = std::function<void(std::istream&, std::ostream&)>;

std::shared_ptr<GP_Coder> RequireCoder(GP_CodeType type) {
    auto coder = GP_Coder::Get(type);
    if (!coder) throw Error(Format("There is no coder of type {0}", type));
    return coder;
}

void TranscodeFile(const std::string& input, const std::string& output, const Transcode& transcode) {
    const bool inPlace = input == output;
    const std::string target = inPlace ? output + ".temp" : output;

    std::ifstream in(input, std::ios::binary);
    if (!in) throw Error(Format("Cannot open {0}: {1}", input, std::strerror(errno)));
    std::ofstream out(target, std::ios::binary);
    if (!out) throw Error(Format("Cannot create {0}: {1}", target, std::strerror(errno)));
    transcode(in, out);
    out.close();
    if (!out) throw Error(Format("Cannot write {0}: {1}", target, std::strerror(errno)));

    if (inPlace) std::filesystem::rename(target, output);
}

Bytes TranscodeBytes(ByteSpan bytes, const Transcode& transcode) {
    std::istringstream in{std::string(AsText(bytes))};
    std::ostringstream out;
    transcode(in, out);
    return ToBytes(out.view());
}

}  // namespace

int64_t GP_Coder::ScriptDecodeLimit() {
    constexpr int64_t kDefaultLimit = int64_t{64} << 20;
    return Settings::Integer64("ScriptDecodeLimit", kDefaultLimit);
}

void GP_Coder::CheckDecodedSize(int64_t size) const {
    if (DecodeLimit >= 0 && size > DecodeLimit) {
        throw DecodeLimitError(Format("The data decodes to more than the {0} bytes allowed", DecodeLimit));
    }
}

std::shared_ptr<GP_Coder> GP_Coder::Get(GP_CodeType type) {
    switch (type) {
        case GP_CodeType::Zip: return std::make_shared<GP_ZipCoder>();
        case GP_CodeType::LZMAZip: return std::make_shared<GP_LZMACoder>();
    }
    return nullptr;
}

void GP_Coder::Encode(GP_CodeType type, const std::string& input, const std::string& output) {
    const auto coder = RequireCoder(type);
    const std::string name = std::filesystem::path(input).filename();
    TranscodeFile(input, output, [&](std::istream& in, std::ostream& out) { coder->Encode(in, out, name); });
}

void GP_Coder::Decode(GP_CodeType type, const std::string& input, const std::string& output) {
    Decode(*RequireCoder(type), input, output);
}

void GP_Coder::Decode(GP_Coder& coder, const std::string& input, const std::string& output) {
    TranscodeFile(input, output, [&](std::istream& in, std::ostream& out) { coder.Decode(in, out); });
}

void GP_Coder::Encode(ByteSpan inBytes, Bytes& outBytes, const std::string& inName) {
    outBytes = TranscodeBytes(inBytes, [&](std::istream& in, std::ostream& out) { Encode(in, out, inName); });
}

void GP_Coder::Encode(ByteSpan inBytes, Bytes& outBytes) {
    outBytes = TranscodeBytes(inBytes, [&](std::istream& in, std::ostream& out) { Decode(in, out); });
}

size_t GP_Coder::ReadSome(std::istream& in, std::span<uint8_t> buffer) {
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) throw Error("The coder's input could not be read");
    in.clear();
    return static_cast<size_t>(in.gcount());
}

void GP_Coder::WriteAll(std::ostream& out, ByteSpan bytes) {
    if (!out.write(AsText(bytes).data(), static_cast<std::streamsize>(bytes.size()))) {
        throw Error("The coder's output could not be written");
    }
}

int64_t GP_Coder::RemainingLength(std::istream& in) {
    const auto start = in.tellg();
    const auto end = in.seekg(0, std::ios::end).tellg();
    if (!in.seekg(start)) throw Error("The coder's input is not seekable");
    return end - start;
}

}  // namespace noxa
