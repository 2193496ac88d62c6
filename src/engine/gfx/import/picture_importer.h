#pragma once

#include "engine/assets/importer.h"

namespace noxa {

/// A PNG or JPEG file gives a texture and its sprites, or a cube map; docs/drawing.md lists the settings.
std::function<void(ImportSink&)> ImportPicture(const AssetFile& file);

}  // namespace noxa
