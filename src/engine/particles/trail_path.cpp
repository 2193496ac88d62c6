/*
 * Keeps the recent positions of a moving thing and draws them as a ribbon. Follow is called once
 * per step to age, expire and add points; Draw then runs from the live head back through the
 * points, newest to oldest.
 */
#include "engine/particles/trail_path.h"

#include "engine/core/pool.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void TrailStyle::Describe(TypeBuilder<TrailStyle>& type) {
    type.Field("time", &TrailStyle::time, Stored | Scripted)
        .Field("minVertexDistance", &TrailStyle::minVertexDistance, Stored | Scripted)
        .Field("widthMultiplier", &TrailStyle::widthMultiplier, Stored | Scripted)
        .Field("widthCurve", &TrailStyle::widthCurve, Stored | Scripted)
        .Field("colorGradient", &TrailStyle::colorGradient, Stored | Scripted);
}

void TrailPath::Follow(Vector3 head, float seconds, const TrailStyle& style, bool growing) {
    for (Point& point : m_Points) point.age += seconds;
    // Written as a negation so that a NaN age or time removes the point too.
    std::erase_if(m_Points, [&](const Point& point) { return !(point.age <= style.time); });
    // Distance is measured from the last kept point, so slow movement adds up: with a minimum of
    // 0.1, steps of 0.04 leave a point on the third.
    if (growing && (m_Points.empty() || glm::distance(m_Points.back().position, head) > style.minVertexDistance)) {
        m_Points.push_back({head});
    }
}

void TrailPath::Encapsulate(Bounds& bounds) const {
    for (const Point& point : m_Points) bounds.Encapsulate(point.position);
}

void TrailPath::Draw(MeshData& mesh, const Camera& camera, const TrailStyle& style, const RibbonPoint& head,
                     const Matrix4& toWorld) const {
    ScratchList<RibbonPoint> ribbon;
    const auto add = [&](const Point& point) {
        const Vector3 position = TransformPoint(toWorld, point.position);
        // Follow may just have dropped a point at the head itself, and a segment without length
        // has no direction.
        if (!ribbon.empty() && Approximately(ribbon.back().position, position)) return;
        // With a time of 2, a point aged 0.5 lies at 0.25.
        const float along = InverseLerp(0, style.time, point.age);
        ribbon.push_back({position, head.width * style.widthMultiplier * style.widthCurve.Evaluate(along),
                          head.color * style.colorGradient.Evaluate(along), along});
    };
    add({head.position});
    std::for_each(m_Points.rbegin(), m_Points.rend(), add);
    if (ribbon.size() > 1) AppendRibbon(mesh, ribbon, camera);
}

}  // namespace noxa
