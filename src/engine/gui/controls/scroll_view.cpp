/*
 * Scrolls content inside a view by drag and wheel, and lets it coast or spring back afterwards.
 * The handlers move the content at once; LateUpdate then either measures the velocity of a drag or
 * calls Coast, and fires onValueChanged if the content or the view changed. Overshoot tells how
 * far a planned move would leave the ends, and dragging, wheel and coasting correct their moves by
 * it. The helpers assume that content is set, which the entry points check first.
 */
#include "engine/gui/controls/scroll_view.h"

#include "engine/core/time.h"
#include "engine/gui/canvas/canvas_system.h"
#include "engine/gui/rect_mapping.h"

namespace noxa {

namespace {

/// How far content follows a pull past its end: less and less, and never by more than the view.
float Stretched(float pull, float viewSize) {
    // In a view of 200, a pull of 100 moves the content about 43 and a pull of 1000 about 147. A
    // view size of 0, which OnDrag passes for Clamped, gives 0 and so a hard stop.
    return viewSize > 0 ? std::copysign((1 - 1 / (std::abs(pull) * 0.55f / viewSize + 1)) * viewSize, pull) : 0;
}

}  // namespace

void Describe(TypeBuilder<ScrollView::MovementType>& type) {
    using enum ScrollView::MovementType;
    type.Name("ScrollMovementType")
        .Constant("Unrestricted", Unrestricted)
        .Constant("Elastic", Elastic)
        .Constant("Clamped", Clamped);
}

void ScrollView::Describe(TypeBuilder<ScrollView>& type) {
    using Self = ScrollView;
    type.Field("content", &Self::content, Stored | Scripted)
        .Field("viewport", &Self::viewport, Stored | Scripted)
        .Field("horizontal", &Self::horizontal, Stored | Scripted)
        .Field("vertical", &Self::vertical, Stored | Scripted)
        .Field("movementType", &Self::movementType, Stored | Scripted)
        .Field("elasticity", &Self::elasticity, Stored | Scripted)
        .Field("inertia", &Self::inertia, Stored | Scripted)
        .Field("decelerationRate", &Self::decelerationRate, Stored | Scripted)
        .Field("scrollSensitivity", &Self::scrollSensitivity, Stored | Scripted)
        .Field("onValueChanged", &Self::onValueChanged, Stored | Scripted)
        .Field("velocity", &Self::velocity, Scripted)
        .Property("normalizedPosition", &Self::NormalizedPosition, &Self::SetNormalizedPosition, Scripted)
        .Property("horizontalNormalizedPosition", &Self::HorizontalNormalizedPosition,
                  &Self::SetHorizontalNormalizedPosition, Scripted)
        .Property("verticalNormalizedPosition", &Self::VerticalNormalizedPosition, &Self::SetVerticalNormalizedPosition,
                  Scripted)
        .Method("StopMovement", &Self::StopMovement, Scripted)
        .Method("OnBeginDrag", &Self::OnBeginDrag, Scripted)
        .Method("OnDrag", &Self::OnDrag, Scripted)
        .Method("OnEndDrag", &Self::OnEndDrag, Scripted);
}

RectTransform& ScrollView::ViewRect() const {
    return viewport ? *viewport : GetRectTransform();
}

Rect ScrollView::ContentBounds() const {
    const Rect bounds = content->RectIn(ViewRect());
    // Content that is smaller than the view counts as filling it, and so rests where its pivot says.
    const Vector2 lack = glm::max(ViewRect().GetRect().Size() - bounds.Size(), Vector2());
    // Content 50 high with a pivot of 1 in a view of 200 lacks 150, all of it added below, so it
    // hangs from the top.
    return Rect::MinMax(bounds.Min() - lack * content->Pivot(), bounds.Max() + lack * (1.f - content->Pivot()));
}

// Positive where a gap would open at the low end, negative at the high end; subtracting it from
// the shift lands on the end. With a view from 0 to 100 and content from -60 to 100, a shift of 80
// gives 20. The bounds are at least as large as the view, so both ends cannot count at once.
Vector2 ScrollView::Overshoot(Vector2 shift) const {
    if (movementType == MovementType::Unrestricted) return {};
    const Rect bounds = ContentBounds(), view = ViewRect().GetRect();
    const Vector2 past =
        glm::max(bounds.Min() + shift - view.Min(), Vector2()) + glm::min(bounds.Max() + shift - view.Max(), Vector2());
    return {horizontal && std::abs(past.x) > 0.001f ? past.x : 0, vertical && std::abs(past.y) > 0.001f ? past.y : 0};
}

Vector2 ScrollView::Measure() const {
    const Rect bounds = ContentBounds(), view = ViewRect().GetRect();
    const Vector2 hidden = bounds.Size() - view.Size(), passed = view.Min() - bounds.Min();
    const auto along = [&](int axis) {
        // 0 where the low edges meet, 1 where the high edges do, and outside that range while
        // pulled too far. With nothing hidden there is nothing to divide by, and only the side
        // decides.
        return hidden[axis] > 0.001f ? passed[axis] / hidden[axis] : passed[axis] > 0.001f ? 1.f : 0.f;
    };
    return {along(0), along(1)};
}

Vector2 ScrollView::NormalizedPosition() const {
    CanvasSystem::Get().Rebuild();
    return content ? Measure() : Vector2();
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollView::SetNormalized(int axis, float position) {
    CanvasSystem::Get().Rebuild();
    if (!content || !std::isfinite(position)) return;
    const Rect bounds = ContentBounds(), view = ViewRect().GetRect();
    Vector2 place = content->AnchoredPosition();
    // The reverse of Measure: with a view from 0 to 100 and content from -60 to 100, position 0.5
    // moves the content by 30, to -30 and 130.
    place[axis] += (view.Min() - position * (bounds.Size() - view.Size()) - bounds.Min())[axis];
    content->SetAnchoredPosition(place);
    velocity[axis] = 0;
}

void ScrollView::MoveContentTo(Vector2 position) {
    const Vector2 old = content->AnchoredPosition();
    content->SetAnchoredPosition({horizontal ? position.x : old.x, vertical ? position.y : old.y});
}

void ScrollView::OnPotentialDrag(PointerEventData& event) {
    if (event.button == MouseButton::Left) StopMovement();
}

void ScrollView::OnBeginDrag(PointerEventData& event) {
    if (event.button != MouseButton::Left || !content || !IsActiveAndEnabled()) return;
    m_DragPointer = event.pointerId;
    // From before this frame's movement, so that a drag of a single frame moves the content too.
    m_DragStart = RectMapping::ScreenPointToLocal(ViewRect(), event.position - event.delta, event.PressEventCamera())
                      .value_or(Vector2());
    m_ContentAtDragStart = m_LastPosition = content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& event) {
    if (m_DragPointer != event.pointerId || !content) return;
    const auto point = RectMapping::ScreenPointToLocal(ViewRect(), event.position, event.PressEventCamera());
    if (!point) return;
    // Worked out from the start of the drag, not from the last event, so the damping of a pull
    // does not build up and moving back retraces the same way.
    const Vector2 wanted = m_ContentAtDragStart + *point - m_DragStart;
    const Vector2 past = Overshoot(wanted - content->AnchoredPosition());
    const Vector2 size = movementType == MovementType::Elastic ? ViewRect().GetRect().Size() : Vector2();
    MoveContentTo(wanted - past + Vector2(Stretched(past.x, size.x), Stretched(past.y, size.y)));
}

void ScrollView::OnEndDrag(PointerEventData& event) {
    if (m_DragPointer == event.pointerId) m_DragPointer.reset();
}

void ScrollView::OnScroll(PointerEventData& event) {
    if (!content) return;
    Vector2 shift = -event.scrollDelta * scrollSensitivity;
    if (horizontal && !vertical && shift.x == 0) shift.x = -shift.y;
    StopMovement();
    MoveContentTo(content->AnchoredPosition() + shift - Overshoot(shift));
}

void ScrollView::OnDisable() {
    // OnDrag then ignores the rest of a drag that was under way, even if the view is enabled
    // again.
    m_DragPointer.reset();
    StopMovement();
}

void ScrollView::LateUpdate() {
    if (!content) return;
    if (const float seconds = Time::UnscaledDelta(); seconds > 0) {
        if (!IsDragging()) {
            Coast(seconds);
        } else if (inertia) {
            // Smoothed over frames: at 0.02 seconds the weight is 0.2, so a move of 4 counts as
            // 200 per second and raises the velocity from 0 to 40.
            velocity = Lerp(velocity, (content->AnchoredPosition() - m_LastPosition) / seconds, seconds * 10);
        }
    }
    m_LastPosition = content->AnchoredPosition();
    const bool moved = Assign(m_LastBounds, ContentBounds());
    // The view's Assign stands first so that it runs even when the content moved; otherwise
    // m_LastView could stay old and fire the event again a frame later.
    if (Assign(m_LastView, ViewRect().GetRect()) || moved) onValueChanged.Fire(Measure());
}

void ScrollView::Coast(float seconds) {
    const Vector2 past = Overshoot({});
    if (past == Vector2() && velocity == Vector2()) return;
    const Vector2 start = content->AnchoredPosition();
    Vector2 position = start;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = velocity[axis];
        // Past the end, the spring takes over the speed the content arrived with. Within 0.1 it
        // snaps, so that the early return above can be reached.
        if (movementType == MovementType::Elastic && past[axis] != 0) {
            const float rest = position[axis] - past[axis];
            position[axis] = SmoothDamp(position[axis], rest, speed, elasticity, seconds);
            if (std::abs(position[axis] - rest) < 0.1f) {
                position[axis] = rest;
                speed = 0;
            }
        } else {
            // decelerationRate is the share of speed left after one second: at 0.25, half a second
            // turns 400 into 200, however many frames it takes.
            speed *= inertia ? std::pow(Clamp01(decelerationRate), seconds) : 0;
            if (std::abs(speed) < 1) speed = 0;
            position[axis] += speed * seconds;
        }
    }
    if (movementType == MovementType::Clamped) {
        // The content has not moved yet, so the whole step is tested. An axis that would pass its
        // end loses its speed; the other keeps it.
        const Vector2 excess = Overshoot(position - start);
        position -= excess;
        velocity = {excess.x == 0 ? velocity.x : 0, excess.y == 0 ? velocity.y : 0};
    }
    MoveContentTo(position);
}

}  // namespace noxa
