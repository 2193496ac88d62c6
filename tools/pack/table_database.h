#pragma once

#include "pack/source_folder.h"

namespace noxa {

/// The configuration database that results from running table files, which hold one escaped SQL statement a line.
/// Throws `Error` with the file and the line of a statement that fails.
Bytes MakeTableDatabase(const FileSet& tables);

}  // namespace noxa
