/*
 * Converts text between UTF-8 and the other encodings with iconv, and replaces what cannot be
 * converted instead of failing. Both directions run through `Convert`, which starts iconv again
 * behind each fault; they differ in the substitute and in how many bytes a fault skips. The table
 * supplies what is particular to an encoding.
 */
#include "engine/os/encoding.h"

#include <iconv.h>

#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/os/system_error.h"

namespace noxa {

namespace {

// `unitSize` is the number of bytes that decoding skips at a fault. `questionMark` is already in
// this charset, because it goes to the output without passing through iconv. The UTF-16 ones carry
// a length, since a plain literal would end at its zero byte.
struct Charset {
    const char* name;
    size_t unitSize;
    std::string_view byteOrderMark;
    std::string_view questionMark;
};

/// In the order of `Encoding`.
constexpr Charset kCharsets[] = {
    {"UTF-8", 1, "\xEF\xBB\xBF", "?"},
    {"UTF-16LE", 2, "\xFF\xFE", {"?\0", 2}},
    {"UTF-16BE", 2, "\xFE\xFF", {"\0?", 2}},
    {"GBK", 1, "", "?"},
};

// The enumerator's value is the row's index, with no check, so a new encoding needs its row at the
// same place.
const Charset& CharsetOf(Encoding encoding) {
    return kCharsets[static_cast<size_t>(encoding)];
}

/// Where the input cannot be converted, writes `substitute` and skips as many bytes as `faultLength` gives.
template <class FaultLength>
std::string Convert(std::string_view input, const Charset& from, const Charset& to, std::string_view substitute,
                    FaultLength faultLength) {
    const iconv_t converter = iconv_open(to.name, from.name);
    if (converter == reinterpret_cast<iconv_t>(-1)) ThrowSystemError("convert text from", from.name);
    const ScopeExit release([&] { iconv_close(converter); });

    std::string output;
    while (!input.empty()) {
        char block[8192];
        char* source = const_cast<char*>(input.data());
        char* target = block;
        size_t left = input.size();
        size_t room = sizeof block;
        // E2BIG only means that the block is full, and the next round goes on with the rest.
        // Another error stops at the offending bytes: 41 FF 42 read as UTF-8 gives "A", then the
        // substitute for FF, then "B" in a second round.
        const bool faulty = iconv(converter, &source, &left, &target, &room) == size_t(-1) && errno != E2BIG;
        output.append(block, target);
        input.remove_prefix(input.size() - left);
        if (faulty) {
            output += substitute;
            // Input cut off within a UTF-16 unit has one byte left where two would be skipped.
            input.remove_prefix(std::min(input.size(), faultLength(input)));
        }
    }
    return output;
}

std::string Decode(std::string_view bytes, const Charset& charset) {
    return Convert(bytes, charset, CharsetOf(Encoding::Utf8), "\uFFFD",
                   [&](std::string_view) { return charset.unitSize; });
}

}  // namespace

std::string DecodeText(ByteSpan bytes, Encoding encoding) {
    return Decode(AsText(bytes), CharsetOf(encoding));
}

std::string DecodeFileText(ByteSpan bytes, Encoding encoding) {
    for (const Charset& charset : kCharsets) {
        const std::string_view mark = charset.byteOrderMark;
        // The mark of GBK is empty, and every text starts with an empty one, so it must not be
        // compared.
        if (!mark.empty() && AsText(bytes).starts_with(mark)) return Decode(AsText(bytes).substr(mark.size()), charset);
    }
    return DecodeText(bytes, encoding);
}

Bytes EncodeText(std::string_view text, Encoding encoding) {
    const Charset& charset = CharsetOf(encoding);
    return ToBytes(Convert(text, CharsetOf(Encoding::Utf8), charset, charset.questionMark,
                           [](std::string_view rest) { return text::ByteOffset(rest, 1); }));
}

}  // namespace noxa
