#include "rendering/types.h"

namespace noxa {

void RegisterRenderingTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
