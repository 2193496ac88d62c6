/*
 * Holds the settings of a grid layout and plugs its measuring and placing into `LayoutGroup`,
 * which collects the children and adds the padding. Each setter goes through `Change`, which can
 * mark the layout for another run. The two overrides are `const` and derive the grid afresh from
 * the settings, the children and the rectangle, so no cell positions are stored.
 */
#pragma once

#include "engine/gui/layout/layout_group.h"

namespace noxa {

/// Gives every child a cell of one size.
class GridLayoutGroup final : public LayoutGroup {
public:
    // Where the first child goes; the rest fill the grid away from that corner.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    // `Flexible` derives columns and rows from the room; the others fix one and derive the other
    // from the number of children.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Describe(TypeBuilder<GridLayoutGroup>& type);

    Vector2 CellSize() const { return m_CellSize; }
    Vector2 Spacing() const { return m_Spacing; }
    Corner StartCorner() const { return m_StartCorner; }
    /// The direction in which neighbouring children follow each other.
    Axis StartAxis() const { return m_StartAxis; }
    Constraint GetConstraint() const { return m_Constraint; }
    int ConstraintCount() const { return m_ConstraintCount; }
    void SetCellSize(Vector2 size) { Change(m_CellSize, size); }
    void SetSpacing(Vector2 spacing) { Change(m_Spacing, spacing); }
    void SetStartCorner(Corner corner) { Change(m_StartCorner, corner); }
    void SetStartAxis(Axis axis) { Change(m_StartAxis, axis); }
    void SetConstraint(Constraint constraint) { Change(m_Constraint, constraint); }
    // Kept at 1 or more because `Capacity` divides by it, whatever the constraint.
    void SetConstraintCount(int count) { Change(m_ConstraintCount, std::max(count, 1)); }

private:
    LayoutSize MeasureChildren(Children children, Axis axis) const override;
    void PlaceChildren(Children children, Axis axis) const override;

    /// The columns and rows that there is room for, or that the constraint gives.
    glm::ivec2 Capacity(int childCount) const;
    // The length of that many cells with the spacing between them; zero for none.
    float Span(Axis axis, int cells) const;

    Vector2 m_CellSize{100};
    Vector2 m_Spacing;
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    // Has no effect on the result while the constraint is `Flexible`.
    int m_ConstraintCount = 2;
};

void Describe(TypeBuilder<GridLayoutGroup::Corner>& type);
void Describe(TypeBuilder<GridLayoutGroup::Constraint>& type);

}  // namespace noxa
