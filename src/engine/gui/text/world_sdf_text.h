#pragma once

#include "engine/gui/text/sdf_text.h"

namespace noxa {

class Mesh;
class MeshRenderer;

/// A distance-field text that needs no canvas: the mesh renderer of its object draws it, and gives it its sorting.
/// Ten points of font size are one local unit.
class WorldSdfText final : public SdfText {
public:
    static void Describe(TypeBuilder<WorldSdfText>& type);

    /// Adds one to the object if it has none.
    MeshRenderer& GetRenderer() const;

    TextSettings GetSettings() const override;
    void SetMaterialDirty() override;

private:
    void OnDisable() override;
    void OnDestroy() override;
    void OnMeshBuilt() override;
    bool DrawsOnCanvas() const override { return false; }

    Ref<Mesh> m_Mesh;
};

}  // namespace noxa
