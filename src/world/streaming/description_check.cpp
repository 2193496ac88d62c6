/*
 * Checks a scene's description in three passes and throws Error at the first fault. The passes
 * build on each other: the nesting check dereferences pieces without a null test, relying on the
 * piece check before it. DescriptionRefusal runs the same passes and turns the error into text.
 */
#include "world/streaming/description_check.h"

#include <algorithm>

#include "world/streaming/scene_manager.h"

namespace noxa {
namespace {

/// Loading recurses through the parents. This also catches a piece that is its own ancestor.
constexpr int kMaxNesting = 64;

void CheckPieces(const DS_SceneManager& scene) {
    int64_t sphereCount = 0;
    int previousLayer = 0;
    for (int index = 0; const auto& piece : scene.scenePieces) {
        // A piece's pieceIndex must equal its position in the list, because other code uses the
        // index to find the piece.
        if (!piece || piece->pieceIndex != index) throw Error(Format("piece {0} is missing or misnumbered", index));
        // Layers may repeat but not fall, and starting from 0 also rules out negative ones. With
        // three distances the layers 0 to 3 pass and 4 is refused.
        if (piece->layerIndex < previousLayer || piece->layerIndex > std::ssize(scene.levelDistances)) {
            throw Error(Format("the layer {0} of piece {1} is out of order or has no distance", piece->layerIndex, index));
        }
        previousLayer = piece->layerIndex;
        sphereCount += std::ssize(piece->spheres);
        ++index;
    }
    if (sphereCount != scene.cullingSphereCount) {
        throw Error(Format("the pieces have {0} spheres, not {1}", sphereCount, scene.cullingSphereCount));
    }
}

void CheckNesting(const DS_SceneManager& scene) {
    const auto& pieces = scene.scenePieces;
    for (const auto& piece : pieces) {
        int depth = 0;
        // The walk ends at a parent index outside the list, such as a negative one. The piece
        // itself counts as the first level, so a chain of 64 pieces passes and one of 65 throws; a
        // cycle reaches the limit as well.
        for (int at = piece->pieceIndex; at >= 0 && at < std::ssize(pieces); at = pieces[at]->virtualParent.pieceIndex) {
            if (++depth > kMaxNesting) throw Error(Format("the parents of piece {0} do not end", piece->pieceIndex));
        }
    }
}

void CheckLightPieces(const DS_SceneManager& scene) {
    for (int index = 0; const auto& slot : scene.lightPieces) {
        // DS_LightPiece reads the entries 0, 1 and 2 and dereferences them without a test, so both
        // the count and the pointers have to hold.
        if (!slot || slot->lightMaps.size() != DS_LightPiece::kTextureCount ||
            std::ranges::count(slot->lightMaps, nullptr) > 0) {
            throw Error(Format("light piece {0} does not have three entries", index));
        }
        ++index;
    }
}

}  // namespace

void CheckDescription(const DS_SceneManager& scene) {
    CheckPieces(scene);
    CheckNesting(scene);
    CheckLightPieces(scene);
}

std::optional<std::string> DescriptionRefusal(const DS_SceneManager& scene) {
    try {
        CheckDescription(scene);
        return std::nullopt;
    } catch (const Error& error) {
        // Only Error becomes a refusal; an exception of another type passes through to the caller.
        return Format("The description of {0} is refused: {1}", scene.Place(), error.what());
    }
}

}  // namespace noxa
