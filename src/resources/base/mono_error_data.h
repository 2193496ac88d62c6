#pragma once

#include "engine/scene/component.h"
#include "resources/base/patcher_log.h"

namespace noxa {

/// An error record on a scene object. Unlike `GP_ErrorData` it logs only when asked to.
class GP_MonoErrorData : public Component, public GP_IErrorData {
public:
    void SetErrorWithLog(GP_CODE code, Arguments args) {
        SetError(code, std::move(args));
        GP_Debug::LogError(*this);
    }
};

}  // namespace noxa
