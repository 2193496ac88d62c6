#pragma once

#include "engine/core/error.h"

namespace noxa {

/// A script's error as the host sees it. Its text is the script's message, followed by the traceback, which is all
/// that a script's author can act on: it names no place in the host.
class ScriptError : public Error {
public:
    using Error::Error;

    std::string Origin() const override { return {}; }
};

}  // namespace noxa
