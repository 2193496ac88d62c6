#include "platform/devtools/developer_tools.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/os/settings.h"

namespace noxa {

bool DeveloperToolsAllowed() {
    try {
        return Settings::Flag("DeveloperTools", false);
    } catch (const Error& error) {
        Log::Error(error.what());
        return false;
    }
}

}  // namespace noxa
