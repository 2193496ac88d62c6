#pragma once

#include <string>
#include <string_view>

#include "engine/core/bytes.h"

namespace noxa {

/// `Gb2312` is the code page that Windows gives that name, so it has the characters of GBK too.
enum class Encoding { Utf8, Utf16, Utf16BigEndian, Gb2312 };

/// To UTF-8; what is not valid becomes U+FFFD.
std::string DecodeText(ByteSpan bytes, Encoding encoding);
/// The same for a file's content: a byte-order mark overrules `encoding`, and is skipped.
std::string DecodeFileText(ByteSpan bytes, Encoding encoding);
/// From UTF-8, without a byte-order mark; what the encoding lacks becomes "?".
Bytes EncodeText(std::string_view text, Encoding encoding);

}  // namespace noxa
