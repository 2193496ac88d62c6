#pragma once

#include "engine/core/bytes.h"
#include "engine/core/json.h"

namespace noxa::gltf {

/// The JSON of a ".gltf" file, or of the first chunk of a ".glb" one. Throws `Error` for a binary that is not of
/// glTF 2.0, or whose chunk does not fit in it.
Json DocumentOf(ByteSpan file);

/// What a file must pass before its parts are read, each fault thrown as `Error` with its reason: it is of glTF 2.0,
/// it requires no extension that the importer lacks, and each member that the format defines has the type that the
/// format gives it (the library that reads the parts quietly skips a member of the wrong type).
void Check(const Json& document);

/// The extensions whose effect the importer draws. A file may use others, which are left out with a warning.
bool IsSupported(std::string_view extension);

}  // namespace noxa::gltf
