#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Draws an input field's caret, or its selection as a block for each line.
class TextCaret final : public Graphic {
public:
    static void Describe(TypeBuilder<TextCaret>&) {}

    /// In local space.
    void SetBlocks(std::vector<Rect> blocks) {
        if (Assign(m_Blocks, std::move(blocks))) SetVerticesDirty();
    }

private:
    void OnPopulateMesh(VertexBuilder& mesh) override {
        for (const Rect& block : m_Blocks) mesh.AddRect(block, Color32::From(GetColor()), {0, 0, 1, 1});
    }

    std::vector<Rect> m_Blocks;
};

}  // namespace noxa
