#pragma once

#include <string>
#include <string_view>

namespace noxa {

/// For a query or a form: letters, digits and "-_.~" stay, a space becomes "+", and every other byte "%XX".
std::string EscapeUrl(std::string_view text);
/// Turns each "%XX" back into its byte, and leaves the rest, "+" too, as it is.
std::string DecodePercents(std::string_view text);

/// Whether it starts with "http://" or "https://", in either case.
bool IsWebAddress(std::string_view address);

}  // namespace noxa
