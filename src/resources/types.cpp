#include "resources/types.h"

namespace noxa {

void RegisterResourceTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
