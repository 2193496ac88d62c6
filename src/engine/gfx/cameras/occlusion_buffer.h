#pragma once

#include <array>

#include "engine/gfx/resources/mesh.h"

namespace noxa {

/// A coarse depth picture of the largest solid objects in one camera's view, for leaving out what they hide. It errs
/// towards drawing: an occluder counts only in the cells whose four corners it covers, and there at the farthest depth
/// of its triangles that reach into the cell; triangles that face away or cross the near plane cover nothing. Only a
/// notch in an occluder's outline narrower than a cell could hide what shows through it.
class OcclusionBuffer {
public:
    OcclusionBuffer();

    static constexpr int kWidth = 64, kHeight = 64;

    /// Forgets the occluders. A mirrored view takes the back of each triangle for its front.
    void Begin(const Matrix4& worldToClip, bool mirrored);
    /// The mesh must be readable.
    void AddOccluder(const MeshData& mesh, const Matrix4& toWorld);
    /// Whether every part of the box that the camera could see lies behind an occluder.
    bool Hides(const Bounds& bounds) const;

private:
    struct Corner {
        Vector2 cell;  // In cells, from the bottom left of the view.
        float depth;   // As the device compares it.
    };

    /// Cells or corners from `left` and `bottom` up to, not including, `right` and `top`.
    struct Area {
        bool IsEmpty() const { return left >= right; }
        void Include(int left, int bottom, int right, int top);

        int left = 0, bottom = 0, right = 0, top = 0;
    };

    /// None if the point lies behind the camera or too near it.
    std::optional<Corner> Project(const Matrix4& toClip, Vector3 point) const;
    /// Into `m_Covered` and `m_Farthest`.
    void Fill(const std::array<Corner, 3>& triangle);
    /// Into `m_Depth`, where the occluder covers cells.
    void Merge();
    /// Leaves `m_Covered` and `m_Farthest` as they were before the occluder.
    void Forget();

    Matrix4 m_WorldToClip;
    bool m_Mirrored = false;
    std::array<float, kWidth * kHeight> m_Depth{};
    // Of the occluder that is being added; outside the touched areas, none covered and nothing reached.
    std::vector<std::optional<Corner>> m_Projected;  // By vertex.
    std::array<bool, (kWidth + 1) * (kHeight + 1)> m_Covered{};
    std::array<float, kWidth * kHeight> m_Farthest;
    Area m_CornersTouched, m_CellsTouched;
};

}  // namespace noxa
