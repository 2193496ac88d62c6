/*
 * Declares the tween registration, with the registry only forward declared.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterUiTweenTypes(TypeRegistry& registry);

}  // namespace noxa
