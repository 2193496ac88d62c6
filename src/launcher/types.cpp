#include "launcher/types.h"

namespace noxa {

void RegisterLauncherTypes([[maybe_unused]] TypeRegistry& registry) {
}

}  // namespace noxa
