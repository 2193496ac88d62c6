#pragma once

#include "engine/assets/importer.h"

namespace noxa {

/// A ".shader" file gives a shader, which goes by the name in its `#shader` line.
std::function<void(ImportSink&)> ImportShader(const AssetFile& file);

}  // namespace noxa
