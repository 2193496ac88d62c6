#pragma once

#include "pack/release.h"
#include "pack/source_folder.h"

namespace noxa {

/// Adds scripts for devices of both word sizes: as the package that the first start releases, and one by one for the
/// updates that patch it. A script's id is its path in lower case; two that differ only in case are an `Error`.
void AddScripts(Release& release, const FileSet& scripts);

/// Compiles the ".lua" files without running them, and logs an error for each that has a fault.
void CheckScripts(const FileSet& scripts);

}  // namespace noxa
