#include "platform/types.h"

namespace noxa {

void RegisterPlatformTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
