/*
 * Adds the types that describe input to the given registry in one call, under
 * `TypeRegistry::kEngine`.
 */
#include "engine/input/types.h"

#include "engine/input/input.h"
#include "engine/reflect/registry.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void RegisterInputTypes(TypeRegistry& registry) {
    registry.Add<Input, KeyCode, MouseButton, Touch, TouchPhase, Gyroscope>(TypeRegistry::kEngine);
}

}  // namespace noxa
