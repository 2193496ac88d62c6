#pragma once

#include <string_view>

namespace noxa {

/// Deletes the unfinished replacements of files that killed processes have left anywhere below a folder.
void DeleteAbandonedDrafts(std::string_view folder);

}  // namespace noxa
