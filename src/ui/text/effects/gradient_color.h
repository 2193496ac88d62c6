#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Replaces a graphic's colours by one gradient across all of it. A change shows at the graphic's next rebuild.
class GradientColor final : public MeshModifier {
public:
    enum class GradientType { Vertical, Horizon };

    static void Describe(TypeBuilder<GradientColor>& type);

    void ModifyMesh(VertexBuilder& mesh) override;
    void ModifyVerticalVertices(std::vector<UiVertex>& vertices) const;
    void ModifyHorizonVertices(std::vector<UiVertex>& vertices) const;

    GradientType gradientType = GradientType::Vertical;
    Color32 TopColor{255, 255, 255, 255};
    Color32 BottomColor{255, 255, 255, 255};
    Color32 RightColor{255, 255, 255, 255};
    Color32 LeftColor{255, 255, 255, 255};
};

void Describe(TypeBuilder<GradientColor::GradientType>& type);

}  // namespace noxa
