#pragma once

#include "engine/gfx/import/model_importer.h"

namespace noxa {

/// The animation module's share of importing a model: skins become `SkinnedMeshRenderer`s, and animations become
/// clips that are parts of the file, with an `Animator` on the root to play them.
void ImportRig(const ImportedModel& model, ImportSink& sink);

}  // namespace noxa
