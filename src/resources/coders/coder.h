#pragma once

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/bytes.h"
#include "engine/core/error.h"

namespace noxa {

enum class GP_CodeType { Zip, LZMAZip };

/// Data that decodes to more than its coder's `DecodeLimit` allows.
class DecodeLimitError : public Error {
public:
    using Error::Error;
};

/// Turns data into a container and back. One thread uses a coder at a time, while any may read its counters.
/// Damaged data and failing streams throw `Error`.
class GP_Coder {
public:
    /// Null for an unknown type.
    static std::shared_ptr<GP_Coder> Get(GP_CodeType type);

    /// The most that a script may decode in one call: the setting "ScriptDecodeLimit", in bytes, 64 MiB unless set.
    static int64_t ScriptDecodeLimit();

    /// Whole files, streamed. With one path for both, the result is written to "<path>.temp" and then takes the
    /// input's place; a failure leaves the input as it was, and that file beside it.
    static void Encode(GP_CodeType type, const std::string& input, const std::string& output);
    static void Decode(GP_CodeType type, const std::string& input, const std::string& output);
    static void Decode(GP_Coder& coder, const std::string& input, const std::string& output);

    virtual ~GP_Coder() = default;

    /// From the input's position to its end. The streams must be seekable. Only a zip has a use for `inName`.
    virtual void Encode(std::istream& in, std::ostream& out, const std::string& inName) = 0;
    virtual void Decode(std::istream& in, std::ostream& out) = 0;

    void Encode(ByteSpan inBytes, Bytes& outBytes, const std::string& inName);
    /// Despite its name, this form decodes.
    void Encode(ByteSpan inBytes, Bytes& outBytes);

    /// The zip coder's settings. The level is clamped to 0..9, and an empty password means no protection.
    int BufferSize = 20480;
    int CompressLevel = 9;
    std::string Password;

    /// Decoding throws `DecodeLimitError` rather than give more bytes than this, and does so before it starts when the
    /// container states a larger size. Below zero there is no cap but the container's own statement.
    int64_t DecodeLimit = -1;

    /// The LZMA coder's counters: bytes taken in, bytes put out, and the first divided by the second.
    std::atomic<int64_t> DecodedSize = 0;
    std::atomic<int64_t> TotalSize = 0;
    std::atomic<float> ProgressValue = 0;

protected:
    /// Returns how much of the buffer was filled; less than all of it only at the stream's end.
    static size_t ReadSome(std::istream& in, std::span<uint8_t> buffer);
    static void WriteAll(std::ostream& out, ByteSpan bytes);
    static int64_t RemainingLength(std::istream& in);
    /// Throws `DecodeLimitError` when `size` bytes would pass `DecodeLimit`.
    void CheckDecodedSize(int64_t size) const;
};

/// Five property bytes, the decoded size as eight little-endian bytes, and a raw LZMA stream. It is written with a
/// 4 MiB dictionary and no end marker; other settings, and a size of -1 with a marker, are read too. A stated size is
/// decoded exactly.
class GP_LZMACoder final : public GP_Coder {
public:
    using GP_Coder::Decode;
    using GP_Coder::Encode;
    void Encode(std::istream& in, std::ostream& out, const std::string& inName) override;
    void Decode(std::istream& in, std::ostream& out) override;

    void SetProgress(int64_t inSize, int64_t outSize);

private:
    class Stream;
    void Pump(Stream& stream, std::istream& in, std::ostream& out, int64_t limit);
};

/// A zip archive of one deflated entry. Decoding takes the first entry of any archive, and fails once that gives more
/// than the size that the archive states for it.
class GP_ZipCoder final : public GP_Coder {
public:
    using GP_Coder::Decode;
    using GP_Coder::Encode;
    void Encode(std::istream& in, std::ostream& out, const std::string& inName) override;
    void Decode(std::istream& in, std::ostream& out) override;

private:
    class Source;
};

}  // namespace noxa
