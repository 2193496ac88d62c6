#include "world/types.h"

namespace noxa {

void RegisterWorldTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
