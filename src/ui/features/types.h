/*
 * Declares the one function through which the UI feature types get registered.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterUiFeatureTypes(TypeRegistry& registry);

}  // namespace noxa
