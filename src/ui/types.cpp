#include "ui/types.h"

namespace noxa {

void RegisterUiTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
