/*
 * Records the object's path as points, newest first, and hands them to the line renderer. Each
 * frame adds a point if the object has moved far enough, ages and drifts the points, smooths them
 * if asked to, and draws. Points and lifetimes are parallel lists, so whatever adds to or cuts one
 * must do the same to the other.
 */
#include "rendering/effects/noise_trail.h"

#include "engine/core/pool.h"
#include "engine/core/time.h"
#include "engine/gfx/renderers/line_renderer.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

constexpr float MinimumSqrDistance = 0.01f;
constexpr float DivisionThreshold = -0.99f;
constexpr float SmoothCurvesScale = 0.5f;

// A cubic curve that starts at p0 and ends at p3; p1 and p2 only pull it towards themselves.
struct Bezier {
    Vector3 At(float t) const {
        const float s = 1 - t;
        return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
    }

    /// Appends the points strictly between two times: more of them where it bends, and always the curve's middle.
    void Subdivide(float t0, float t1, std::vector<Vector3>& points) const {
        const Vector3 left = At(t0);
        const Vector3 right = At(t1);
        // The limit is a squared length, so ends closer than 0.1 are not split. The negated
        // comparison also stops on NaN, and the limit on time ends the recursion after ten
        // halvings, at 1/1024.
        if (!(SqrLength(left - right) >= MinimumSqrDistance) || t1 - t0 < 1e-3f) return;
        const float middle = (t0 + t1) / 2;
        const Vector3 point = At(middle);
        // The directions from the middle point to both ends are opposite on a straight piece,
        // giving -1; -0.99 is an angle of about 172 degrees. The curve's own middle is exempt
        // because an S-shaped curve can cross its chord there and look straight.
        if (glm::dot(Normalized(left - point), Normalized(right - point)) <= DivisionThreshold && middle != 0.5f) return;
        Subdivide(t0, middle, points);
        points.push_back(point);
        Subdivide(middle, t1, points);
    }

    Vector3 p0, p1, p2, p3;
};

/// A smooth line through at least two points. At each, it runs parallel to the line between its neighbours.
void Smooth(std::span<const Vector3> points, std::vector<Vector3>& line) {
    // The first and last points have one neighbour, so the point itself stands in for the other.
    const auto tangent = [&](size_t i) { return Normalized(points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1]); };
    line.push_back(points.front());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float reach = SmoothCurvesScale * glm::distance(points[i], points[i + 1]);
        Bezier{points[i], points[i] + tangent(i) * reach, points[i + 1] - tangent(i + 1) * reach, points[i + 1]}.Subdivide(0, 1, line);
        // `Subdivide` leaves out both ends, so each joint is added here, exactly once.
        line.push_back(points[i + 1]);
    }
}

}  // namespace

void NoxaTrailRendererNoise::Describe(TypeBuilder<NoxaTrailRendererNoise>& type) {
    using N = NoxaTrailRendererNoise;
    type.Field("MinVertexDistance", &N::MinVertexDistance, Stored)
.Field("VertexTime", &N::VertexTime, Stored)
.Field("TotalLifeTime", &N::TotalLifeTime, Stored)
.Field("SmoothCurves", &N::SmoothCurves, Stored)
.Field("IsRibbon", &N::IsRibbon, Stored)
.Field("IsActive", &N::IsActive, Stored)
.Field("Frequency", &N::Frequency, Stored)
.Field("TimeScale", &N::TimeScale, Stored)
.Field("Amplitude", &N::Amplitude, Stored)
.Field("Gravity", &N::Gravity, Stored)
.Field("TurbulenceStrength", &N::TurbulenceStrength, Stored)
.Field("AutodestructWhenNotActive", &N::AutodestructWhenNotActive, Stored);
}

void NoxaTrailRendererNoise::OnEnable() {
    // Otherwise the line would join the place of an earlier run to the present one.
    m_Points.clear();
    m_LifeTimes.clear();
    // A line starts with two points of its own, which must not show before the first update.
    m_Line = Owner().GetComponent<LineRenderer>();
    Draw({});
}

void NoxaTrailRendererNoise::Start() {
    m_Line = Owner().GetComponent<LineRenderer>();
    // The stored points are world positions and must not move along with the object.
    if (m_Line) m_Line->useWorldSpace = true;
    DropPoint();
    // An offset between 0 and 10 in steps of a millionth, so that trails in the same place drift
    // differently.
    m_RandomOffset = static_cast<float>(Random::Shared().Range(0, 10'000'000)) / 1'000'000;
}

void NoxaTrailRendererNoise::Update() {
    if (IsActive) AddNewPoints();
    UpdatetPoints();
    // Two points would only give a straight line, which needs no smoothing.
    if (SmoothCurves && m_Points.size() > 2) {
        ScratchList<Vector3> line;
        Smooth(m_Points, line);
        Draw(line);
    } else {
        Draw(m_Points);
    }
    // The exchange comes last, so the mark is set only once the other conditions hold, and the
    // destruction is requested a single time.
    if (AutodestructWhenNotActive && !IsActive && m_Points.size() <= 1 && !std::exchange(m_Doomed, true)) {
        Owner().Destroy(TotalLifeTime);
    }
}

void NoxaTrailRendererNoise::DropPoint() {
    m_PrevPos = GetTransform().Position();
    m_Points.insert(m_Points.begin(), m_PrevPos);
    m_LifeTimes.insert(m_LifeTimes.begin(), VertexTime);
}

void NoxaTrailRendererNoise::AddNewPoints() {
    const auto isFar = [this](Vector3 point) { return glm::distance(point, GetTransform().Position()) > MinVertexDistance; };
    // `m_PrevPos` does not drift, so an object at rest adds nothing through the first test. A
    // ribbon also measures from the newest point as it has drifted, and so can grow at rest.
    if (isFar(m_PrevPos) || (IsRibbon && (m_Points.empty() || isFar(m_Points.front())))) DropPoint();
}

void NoxaTrailRendererNoise::UpdatetPoints() {
    size_t alive = 0;
    // Older points lie further back and, with an unchanged `VertexTime`, run out first, so
    // everything from the first expired point onwards can be cut.
    for (; alive < m_Points.size() && (m_LifeTimes[alive] -= Time::Delta()) > 0; ++alive) {
        m_Points[alive] += Turbulence(m_Points[alive]) * Time::Delta();
    }
    m_Points.resize(alive);
    m_LifeTimes.resize(alive);
}

Vector3 NoxaTrailRendererNoise::Turbulence(Vector3 point) const {
    // The uneven shift keeps the three samples apart for a point whose coordinates are equal.
    const Vector3 p = point * Frequency + (Time::SinceLevelLoad() * TimeScale + m_RandomOffset) + Vector3(0, 10, 25);
    const Vector3 noise(PerlinNoise(p.y, p.z), PerlinNoise(p.x, p.z), PerlinNoise(p.x, p.y));
    // A noise of 0.5 means no push. With the defaults, such a point sinks by one unit a second; a
    // `TurbulenceStrength` of 0 stops the sinking too.
    return ((noise - 0.5f) * Amplitude - kUp * Gravity) * TurbulenceStrength;
}

void NoxaTrailRendererNoise::Draw(std::span<const Vector3> points) const {
    if (!m_Line) return;
    // Five points draw four. The lower bound keeps an empty list from asking for -1.
    m_Line->SetPositionCount(std::max(0, static_cast<int>(points.size()) - 1));
    m_Line->SetPositions(points);
}

}  // namespace noxa
