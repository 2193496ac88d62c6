#pragma once

namespace noxa {

class TypeRegistry;

/// Also adds the importers of pictures, shaders and models, and the built-in assets.
void RegisterGfxTypes(TypeRegistry& registry);

}  // namespace noxa
