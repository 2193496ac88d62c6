#pragma once

namespace noxa {

class DS_SceneManager;

/// Throws `Error` with the first fault of a scene's description. It comes with downloaded content, and its counts and
/// indexes are trusted from here on.
void CheckDescription(const DS_SceneManager& scene);

}  // namespace noxa
