#include "engine/gfx/cameras/occlusion_buffer.h"

namespace noxa {
namespace {

constexpr float kNearest = 1e-4f;

/// Twice the signed area that the three points span: positive when they run anticlockwise.
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

OcclusionBuffer::OcclusionBuffer() {
    m_Farthest.fill(-INFINITY);
}

void OcclusionBuffer::Begin(const Matrix4& worldToClip, bool mirrored) {
    m_WorldToClip = worldToClip;
    m_Mirrored = mirrored;
    m_Depth.fill(INFINITY);
}

std::optional<OcclusionBuffer::Corner> OcclusionBuffer::Project(const Matrix4& toClip, Vector3 point) const {
    const Vector4 clip = toClip * Vector4(point, 1);
    if (!(clip.w > kNearest) || clip.z < -clip.w) return std::nullopt;
    const Vector3 device = Vector3(clip) / clip.w;
    return Corner{{(device.x * 0.5f + 0.5f) * kWidth, (device.y * 0.5f + 0.5f) * kHeight}, device.z};
}

void OcclusionBuffer::AddOccluder(const MeshData& mesh, const Matrix4& toWorld) {
    const Matrix4 toClip = m_WorldToClip * toWorld;
    // A mirrored object shows the other side of its triangles.
    const float front = (glm::determinant(glm::mat3(toWorld)) < 0) != m_Mirrored ? 1 : -1;
    // Each vertex once: triangles share most of theirs.
    m_Projected.resize(mesh.positions.size());
    for (size_t vertex = 0; vertex < mesh.positions.size(); ++vertex)
        m_Projected[vertex] = Project(toClip, mesh.positions[vertex]);

    m_CornersTouched = m_CellsTouched = {};
    bool valid = true;
    for (size_t index = 0; index + 2 < mesh.indices.size() && valid; index += 3) {
        std::array<Corner, 3> triangle;
        bool inView = true;
        for (size_t corner = 0; corner < 3 && inView; ++corner) {
            // A mesh that is not valid draws nothing, so it hides nothing either.
            const uint32_t vertex = mesh.indices[index + corner];
            valid = vertex < mesh.positions.size();
            if (!valid) break;
            const std::optional<Corner>& projected = m_Projected[vertex];
            if (projected) triangle[corner] = *projected;
            inView = projected.has_value();
        }
        // The front of a triangle runs clockwise on the screen.
        if (valid && inView && Turn(triangle[0].cell, triangle[1].cell, triangle[2].cell) * front > 0) Fill(triangle);
    }
    if (valid) Merge();
    Forget();
}

void OcclusionBuffer::Area::Include(int left, int bottom, int right, int top) {
    if (left >= right || bottom >= top) return;
    if (IsEmpty()) {
        *this = {left, bottom, right, top};
    } else {
        *this = {std::min(this->left, left), std::min(this->bottom, bottom), std::max(this->right, right),
                 std::max(this->top, top)};
    }
}

void OcclusionBuffer::Merge() {
    const Area& cells = m_CellsTouched;
    for (int y = cells.bottom; y < cells.top; ++y) {
        for (int x = cells.left; x < cells.right; ++x) {
            const auto covered = [&](int dx, int dy) { return m_Covered[(y + dy) * (kWidth + 1) + x + dx]; };
            const float farthest = m_Farthest[y * kWidth + x];
            // Corners that triangles only touch from outside leave the cell open.
            if (covered(0, 0) && covered(1, 0) && covered(0, 1) && covered(1, 1) && farthest > -INFINITY) {
                float& depth = m_Depth[y * kWidth + x];
                depth = std::min(depth, farthest);
            }
        }
    }
}

void OcclusionBuffer::Forget() {
    const Area& corners = m_CornersTouched;
    for (int y = corners.bottom; y < corners.top; ++y) {
        std::fill_n(&m_Covered[y * (kWidth + 1) + corners.left], corners.right - corners.left, false);
    }
    const Area& cells = m_CellsTouched;
    for (int y = cells.bottom; y < cells.top; ++y) {
        std::fill_n(&m_Farthest[y * kWidth + cells.left], cells.right - cells.left, -INFINITY);
    }
}

void OcclusionBuffer::Fill(const std::array<Corner, 3>& triangle) {
    const auto [a, b, c] = triangle;
    const Vector2 low = glm::min(a.cell, glm::min(b.cell, c.cell)), high = glm::max(a.cell, glm::max(b.cell, c.cell));
    const float depth = std::max({a.depth, b.depth, c.depth});
    const float turn = Turn(a.cell, b.cell, c.cell);

    const int left = std::max(CeilToInt(low.x), 0), right = std::min(FloorToInt(high.x), kWidth);
    const int bottom = std::max(CeilToInt(low.y), 0), top = std::min(FloorToInt(high.y), kHeight);
    m_CornersTouched.Include(left, bottom, right + 1, top + 1);
    for (int y = bottom; y <= top; ++y) {
        bool* row = &m_Covered[y * (kWidth + 1)];
        for (int x = left; x <= right; ++x) {
            const Vector2 point(x, y);
            if (Turn(a.cell, b.cell, point) * turn >= 0 && Turn(b.cell, c.cell, point) * turn >= 0 &&
                Turn(c.cell, a.cell, point) * turn >= 0)
                row[x] = true;
        }
    }

    // Every cell that the triangle may reach into.
    const int firstColumn = std::max(FloorToInt(low.x), 0), endColumn = std::min(CeilToInt(high.x), kWidth);
    const int firstRow = std::max(FloorToInt(low.y), 0), endRow = std::min(CeilToInt(high.y), kHeight);
    m_CellsTouched.Include(firstColumn, firstRow, endColumn, endRow);
    for (int y = firstRow; y < endRow; ++y) {
        float* row = &m_Farthest[y * kWidth];
        for (int x = firstColumn; x < endColumn; ++x) row[x] = std::max(row[x], depth);
    }
}

bool OcclusionBuffer::Hides(const Bounds& bounds) const {
    Vector2 low(INFINITY), high(-INFINITY);
    float nearest = INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const auto projected = Project(m_WorldToClip, bounds.center + sign * bounds.extents);
        if (!projected) return false;
        // A corner that lies inside a cell, in view, puts that cell among those below; its depth is no nearer than the
        // box's. Most boxes that show are told at their first corner.
        const Vector2 cell = projected->cell;
        const int x = FloorToInt(cell.x), y = FloorToInt(cell.y);
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight && float(x) != cell.x && float(y) != cell.y &&
            m_Depth[y * kWidth + x] >= projected->depth)
            return false;
        low = glm::min(low, cell);
        high = glm::max(high, cell);
        nearest = std::min(nearest, projected->depth);
    }
    const int left = std::max(FloorToInt(low.x), 0), right = std::min(CeilToInt(high.x), kWidth);
    const int bottom = std::max(FloorToInt(low.y), 0), top = std::min(CeilToInt(high.y), kHeight);
    if (left >= right || bottom >= top) return false;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            if (!(m_Depth[y * kWidth + x] < nearest)) return false;
        }
    }
    return true;
}

}  // namespace noxa
