#pragma once

#include <string>

namespace noxa {

/// A bridge message fit for a log: the values of the login's secret keys, at any depth and inside texts that hold
/// JSON of their own, read "***". A text that names such a key but cannot be read is "***" as a whole.
std::string WithoutSecrets(const std::string& json);

}  // namespace noxa
