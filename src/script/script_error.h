#pragma once

#include "engine/core/error.h"

namespace noxa {

/// A script's error as the host sees it. Its text is the script's message, followed by the traceback.
class ScriptError : public Error {
public:
    using Error::Error;
};

}  // namespace noxa
