#include "framework/types.h"

namespace noxa {

void RegisterFrameworkTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
