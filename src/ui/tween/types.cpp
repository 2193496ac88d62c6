/*
 * Adds the tween helper to the registry that the caller passes in.
 */
#include "ui/tween/types.h"

#include "engine/reflect/registry.h"
#include "engine/reflect/type_builder.h"
#include "ui/tween/tween_helper.h"

namespace noxa {

void RegisterUiTweenTypes(TypeRegistry& registry) {
    registry.Add<TweenHelper>();
}

}  // namespace noxa
