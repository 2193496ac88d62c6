/*
 * Draws a trail behind its object, in world positions. While enabled, each simulation phase moves
 * the head and updates the path, and Build later draws from that same head, so the two agree.
 */
#include "engine/particles/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
    type.Field("style", &TrailRenderer::style, Stored | Scripted)
        .Field("emitting", &TrailRenderer::emitting, Stored | Scripted)
        .Property("positionCount", &TrailRenderer::PositionCount, Scripted)
        .Method("Clear", &TrailRenderer::Clear, Scripted);
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds bounds{m_Head, {}};
    m_Path.Encapsulate(bounds);
    // Widened by the whole width multiplier, whose sign is dropped because a negative one would
    // shrink the box.
    bounds.extents += std::abs(style.widthMultiplier);
    return bounds;
}

void TrailRenderer::OnEnable() {
    EffectRenderer::OnEnable();
    Application::On(Phase::Simulation).Connect(this, [this] { Follow(); });
}

void TrailRenderer::OnDisable() {
    EffectRenderer::OnDisable();
    Application::On(Phase::Simulation).Disconnect(this);
    Clear();
}

void TrailRenderer::Follow() {
    // When not emitting, the head stays where it was, so the fading trail does not stretch after
    // the object.
    if (emitting) m_Head = GetTransform().Position();
    m_Path.Follow(m_Head, Time::Delta(), style, emitting);
}

void TrailRenderer::Build(MeshData& mesh, const Camera& camera) {
    m_Path.Draw(mesh, camera, style, {m_Head});
}

}  // namespace noxa
