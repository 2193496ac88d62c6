#include "engine/types.h"

#include "engine/scene/types.h"

namespace noxa {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterSceneTypes(registry);
}

}  // namespace noxa
