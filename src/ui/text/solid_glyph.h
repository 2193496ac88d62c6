#pragma once

#include "engine/math/vector.h"

namespace noxa {

class Font;

/// A spot of a font's texture that is fully covered, for drawing lines with the font's material.
Vector2 SolidGlyphUv(Font& font);

}  // namespace noxa
