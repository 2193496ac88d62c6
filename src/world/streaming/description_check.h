#pragma once

#include <optional>
#include <string>

namespace noxa {

class DS_SceneManager;

/// Throws `Error` with the first fault of a scene's description. It comes with downloaded content, and its counts and
/// indexes are trusted from here on.
void CheckDescription(const DS_SceneManager& scene);

/// The line with which a manager refuses an unsound description, or none for a sound one. The packer refuses the
/// content with the same line.
std::optional<std::string> DescriptionRefusal(const DS_SceneManager& scene);

}  // namespace noxa
