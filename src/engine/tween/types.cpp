/*
 * Adds Tween, Ease and LoopType to the registry it is given, all under kEngine.
 */
#include "engine/tween/types.h"

#include "engine/reflect/registry.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"

namespace noxa {

void RegisterTweenTypes(TypeRegistry& registry) {
    registry.Add<Tween, Ease, LoopType>(TypeRegistry::kEngine);
}

}  // namespace noxa
