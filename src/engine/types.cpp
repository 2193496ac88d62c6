#include "engine/types.h"

namespace noxa {

void RegisterEngineTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
