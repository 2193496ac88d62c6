/*
 * Measures and places children in a grid of equal cells. Both steps start from `Capacity`, which
 * takes the columns and rows from the constraint or from the room in the rectangle, and `Span`
 * turns a number of cells into a length. The horizontal pass only sets widths. The vertical pass
 * sets both positions, because by then the rectangle's width and height are settled and the grid's
 * shape can be worked out.
 */
#include "engine/gui/layout/grid_layout_group.h"

namespace noxa {

namespace {

// Rounds up: 7 children in rows of 3 give 2 + 1 = 3 rows. `each` must not be zero.
int DivideUp(int count, int each) {
    return count / each + (count % each != 0);
}

}  // namespace

void Describe(TypeBuilder<GridLayoutGroup::Corner>& type) {
    using enum GridLayoutGroup::Corner;
    type.Constant("UpperLeft", UpperLeft)
        .Constant("UpperRight", UpperRight)
        .Constant("LowerLeft", LowerLeft)
        .Constant("LowerRight", LowerRight);
}

void Describe(TypeBuilder<GridLayoutGroup::Constraint>& type) {
    using enum GridLayoutGroup::Constraint;
    type.Constant("Flexible", Flexible)
        .Constant("FixedColumnCount", FixedColumnCount)
        .Constant("FixedRowCount", FixedRowCount);
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
    using Self = GridLayoutGroup;
    type.Property("cellSize", &Self::CellSize, &Self::SetCellSize, Stored | Scripted)
        .Property("spacing", &Self::Spacing, &Self::SetSpacing, Stored | Scripted)
        .Property("startCorner", &Self::StartCorner, &Self::SetStartCorner, Stored | Scripted)
        .Property("startAxis", &Self::StartAxis, &Self::SetStartAxis, Stored | Scripted)
        .Property("constraint", &Self::GetConstraint, &Self::SetConstraint, Stored | Scripted)
        .Property("constraintCount", &Self::ConstraintCount, &Self::SetConstraintCount, Stored | Scripted);
}

glm::ivec2 GridLayoutGroup::Capacity(int childCount) const {
    // At least 1 even without children, because `MeasureChildren` may divide by the number of
    // columns.
    const int others = std::max(DivideUp(childCount, m_ConstraintCount), 1);
    if (m_Constraint == Constraint::FixedColumnCount) return {m_ConstraintCount, others};
    if (m_Constraint == Constraint::FixedRowCount) return {others, m_ConstraintCount};

    const auto fitting = [this](Axis axis) {
        const int i = IndexOf(axis);
        const float pitch = m_CellSize[i] + m_Spacing[i];
        // Cells that do not advance always fit; this also avoids a division by zero.
        if (pitch <= 0) return std::numeric_limits<int>::max();
        // The last cell needs no spacing after it, so one spacing is added to the room. With room
        // 320, cells of 100 and spacing 10, 330 / 110 gives 3. The small extra keeps rounding
        // errors from losing a cell that fits exactly, and one cell is granted however small the
        // room is.
        return std::max(FloorToInt((Room(axis) + m_Spacing[i] + 0.001f) / pitch), 1);
    };
    return {fitting(Axis::Horizontal), fitting(Axis::Vertical)};
}

float GridLayoutGroup::Span(Axis axis, int cells) const {
    const int i = IndexOf(axis);
    // Spacing counts only between cells: 3 cells of 100 with spacing 10 span 320.
    return cells > 0 ? m_CellSize[i] * cells + m_Spacing[i] * (cells - 1) : 0;
}

LayoutSize GridLayoutGroup::MeasureChildren(Children children, Axis axis) const {
    const int count = static_cast<int>(children.size());
    const int columns = Capacity(count).x;
    if (axis == Axis::Vertical) {
        // In a flexible grid the columns come from the current width, so widths must be applied
        // before heights are measured.
        const int rows = m_Constraint == Constraint::FixedRowCount ? m_ConstraintCount : DivideUp(count, columns);
        return {Span(axis, rows), Span(axis, rows), -1};
    }
    // The width can shrink to one column but prefers a roughly square grid: 5 children ask for 3
    // columns.
    if (m_Constraint == Constraint::Flexible) return {Span(axis, 1), Span(axis, CeilToInt(std::sqrt(count))), -1};
    return {Span(axis, columns), Span(axis, columns), -1};
}

void GridLayoutGroup::PlaceChildren(Children children, Axis axis) const {
    // With no children `used[along]` would be 0, and the divisions below would fail.
    if (children.empty()) return;
    if (axis == Axis::Horizontal) {
        // The columns may depend on the height, which is not settled yet; the children only need their widths.
        for (RectTransform* child : children) child->SetSizeWithCurrentAnchors(axis, m_CellSize.x);
        return;
    }

    const int count = static_cast<int>(children.size());
    const int along = IndexOf(m_StartAxis), across = 1 - along;
    glm::ivec2 used;
    // Limited to the children there are, so that alignment works on the cells in use: 3 children
    // with room for 5 are aligned as 3.
    used[along] = std::min(Capacity(count)[along], count);
    used[across] = DivideUp(count, used[along]);
    const Vector2 start(StartOffset(Axis::Horizontal, Span(Axis::Horizontal, used.x)),
                        StartOffset(Axis::Vertical, Span(Axis::Vertical, used.y)));

    for (int i = 0; i < count; ++i) {
        glm::ivec2 cell;
        // With 3 columns and 2 rows filled along the horizontal axis, child 4 lands in column 1,
        // row 1.
        cell[along] = i % used[along];
        cell[across] = i / used[along];
        // Cells are counted from the upper left, so other corners mirror the index. From the lower
        // right, column 1, row 1 of that grid becomes column 1, row 0.
        if (m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight) cell.x = used.x - 1 - cell.x;
        if (m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight) cell.y = used.y - 1 - cell.y;

        const Vector2 inset = start + (m_CellSize + m_Spacing) * Vector2(cell);
        // The horizontal position is set in the vertical pass too, since the column was unknown
        // earlier.
        children[i]->SetInsetAndSize(Axis::Horizontal, inset.x, m_CellSize.x);
        children[i]->SetInsetAndSize(Axis::Vertical, inset.y, m_CellSize.y);
    }
}

}  // namespace noxa
