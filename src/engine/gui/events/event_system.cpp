/*
 * Turns touches, mouse buttons and the wheel into calls on handler components. Each finger or
 * button has a record in `m_Pointers` that lasts from frame to frame and remembers what it hovers,
 * pressed and drags. `Process` takes each of them through aiming, hovering, pressing or dragging,
 * and releasing; aiming comes first, since the other steps read the raycast that it stores.
 * Handlers run in the midst of this and may destroy objects, change the selection or disable the
 * system, so the order of assignments and deliveries matters throughout.
 */
#include "engine/gui/events/event_system.h"

#include "engine/core/scope_exit.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/enabled_list.h"
#include "engine/gfx/renderers/sorting_layers.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/graphic_raycaster.h"
#include "engine/gui/events/dispatch.h"
#include "engine/gui/graphics/graphic.h"
#include "engine/input/input.h"
#include "engine/os/environment.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

/// A hit with its place in the order of drawing: a greater rank is on top.
struct RankedHit {
    RaycastResult result;
    // Compared from left to right: camera depth, sorting layer, sorting order, nearness of the
    // canvas, index of the raycaster, depth of the graphic in its canvas.
    std::tuple<float, int, int, float, int, int> rank;
};

// Puts the topmost hit first, across all raycasters.
void CollectHits(Vector2 screenPoint, std::vector<RankedHit>& ranked) {
    ScratchList<GraphicHit> hits;
    // By index, since a filter may switch a raycaster on or off.
    for (size_t i = 0; i < GraphicRaycaster::All().size(); ++i) {
        const GraphicRaycaster& raycaster = *GraphicRaycaster::All()[i];
        hits.clear();
        raycaster.Raycast(screenPoint, hits);
        const Canvas* canvas = raycaster.GetCanvas();
        if (hits.empty() || !canvas) continue;
        Camera* camera = canvas->EventCamera();
        // One distance for the canvas: within it, the hierarchy alone decides.
        const float distance = hits.front().distance;
        for (const GraphicHit& hit : hits) {
            if (!hit.graphic) continue;
            // A canvas without a camera gets infinite depth and so beats those that have one. The
            // distance is negated to let the nearer canvas win, and rounded to thousandths so that
            // tiny differences leave the choice to the raycaster's index: 2.5001 and 2.5004 both
            // give -2500, which beats the -3000 of 3.
            ranked.push_back({{hit.graphic->Owner(), camera, hit.worldPosition, hit.distance},
                              {camera ? camera->depth : kInfinity, SortingLayers::Rank(canvas->SortingLayerId()), canvas->SortingOrder(),
                               -std::round(distance * 1000), static_cast<int>(i), hit.depth}});
        }
    }
    std::ranges::sort(ranked, std::greater(), &RankedHit::rank);
}

RaycastResult TopmostAt(Vector2 screenPoint) {
    ScratchList<RankedHit> ranked;
    CollectHits(screenPoint, ranked);
    return ranked.empty() ? RaycastResult() : ranked.front().result;
}

// The movement has to be taken before the old position is overwritten: from (10, 5) to (14, 5) it
// is (4, 0).
void Aim(PointerEventData& pointer, Vector2 position) {
    pointer.delta = position - pointer.position;
    pointer.position = position;
    pointer.pointerCurrentRaycast = TopmostAt(position);
}

/// Leaves the hovered objects that are not `object` or above it, and enters those that are new.
void Hover(PointerEventData& pointer, SceneObject* object) {
    // The chain runs from the object up to its root. Moving from one button to another in the same
    // panel thus exits the first and enters the second, while the panel, being in both chains,
    // hears nothing.
    ScratchList<Ref<SceneObject>> chain, before;
    for (Transform* node = object ? &object->GetTransform() : nullptr; node; node = node->Parent()) {
        chain.emplace_back(node->Owner());
    }
    // A copy, because `pointer.hovered` is replaced before the loop that enters still has to
    // compare with the old objects.
    before.assign(pointer.hovered.begin(), pointer.hovered.end());
    for (const auto& left : before) {
        if (std::ranges::count(chain, left) == 0) Deliver(left.Get(), &PointerExitHandler::OnPointerExit, pointer);
    }
    // Changed between the two loops: exit handlers still see the old target, enter handlers the
    // new one.
    pointer.pointerEnter = object;
    pointer.hovered = chain;
    for (const auto& entered : chain) {
        if (std::ranges::count(before, entered) == 0)
            Deliver(entered.Get(), &PointerEnterHandler::OnPointerEnter, pointer);
    }
}

/// A pointer that is lost, as opposed to lifted, neither drops nor clicks.
void Release(PointerEventData& pointer, bool lifted) {
    // With nothing under it, a lost pointer finds no drop handler, and no click target can match.
    const SceneObject* under = lifted ? pointer.pointerCurrentRaycast.object.Get() : nullptr;
    if (pointer.dragging && pointer.pointerDrag) {
        DeliverUpwards(under, &DropHandler::OnDrop, pointer);
        Deliver(pointer.pointerDrag.Get(), &EndDragHandler::OnEndDrag, pointer);
    }
    // Settled before `OnPointerUp`, so that what its handler changes does not alter the answer.
    // Two nulls compare equal, but then the click is delivered to nobody.
    const bool overClickTarget = pointer.pointerClick == FindHandler<PointerClickHandler>(under);
    // Null if `Drag` has already sent the release early.
    Deliver(pointer.pointerPress.Get(), &PointerUpHandler::OnPointerUp, pointer);
    if (pointer.eligibleForClick && overClickTarget) {
        Deliver(pointer.pointerClick.Get(), &PointerClickHandler::OnPointerClick, pointer);
    }
    // The mouse's records outlive the release. Cleared, they make a second `Release`, as from
    // `DropPointers`, deliver nothing.
    pointer.pointerPress = pointer.pointerClick = pointer.pointerDrag = nullptr;
    pointer.eligibleForClick = pointer.dragging = false;
}

}  // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold, Stored | Scripted)
        .StaticProperty("current", &Current, Scripted)
        .Property("selected", &EventSystem::Selected, &EventSystem::SetSelected, Scripted)
        .Static("RaycastAll", &RaycastAll, Scripted)
        .Method("IsPointerOverObject", &EventSystem::IsPointerOverObject, Scripted)
        .Defaults(PointerEventData::kMouseId);
}

// Prefers the first system that does not give way. If the list holds one made by `Ensure` and then
// a scene's own, the second is returned.
EventSystem* EventSystem::Current() {
    const auto all = EnabledList<EventSystem>::All();
    const auto own = std::ranges::find(all, false, &EventSystem::m_GivesWay);
    return own != all.end() ? *own : all.empty() ? nullptr : all.front();
}

EventSystem& EventSystem::Ensure() {
    if (EventSystem* current = Current()) return *current;
    SceneObject& object = SceneObject::Create("EventSystem");
    object.hidden = true;
    object.KeepAcrossScenes();
    auto& system = object.AddComponent<EventSystem>();
    system.m_GivesWay = true;
    return system;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    ScratchList<RankedHit> ranked;
    CollectHits(screenPoint, ranked);
    std::vector<RaycastResult> results;
    // Only the ranks are dropped; the order stays.
    for (RankedHit& hit : ranked) results.push_back(std::move(hit.result));
    return results;
}

bool EventSystem::IsPointerOverObject(int pointerId) const {
    if (pointerId == PointerEventData::kMouseId && Environment::Get().IsMobile() && Input::TouchCount() > 0) {
        pointerId = Input::GetTouch(0).fingerId;
    }
    // Reads what the last `Process` found and casts no new ray. A pointer without a record is over
    // nothing.
    const PointerEventData* pointer = Find(pointerId);
    // What a click has just destroyed was still interface.
    return pointer && pointer->pointerCurrentRaycast.object.Id() != 0;
}

void EventSystem::SetSelected(Ref<SceneObject> object) {
    if (m_Selected == object) return;
    // The new selection is in place before `OnDeselect` runs, so a handler that asks for
    // `Selected` gets the new object.
    Deliver(std::exchange(m_Selected, object).Get(), &SelectHandler::OnDeselect);
    // The `OnDeselect` handler may have selected something else. That nested call has then sent
    // its own `OnSelect`, and this object must not get one.
    if (m_Selected == object) Deliver(object.Get(), &SelectHandler::OnSelect);
}

void EventSystem::OnEnable() {
    EnabledList<EventSystem>::Add(this);
    Application::On(Phase::PointerEvents).Connect(this, [this] { Process(); });
}

void EventSystem::OnDisable() {
    EnabledList<EventSystem>::Remove(this);
    Application::On(Phase::PointerEvents).Disconnect(this);
    // Follows the removal from the list, so that handlers called from here no longer get this
    // system from `Current`.
    DropPointers();
}

void EventSystem::DropPointers() {
    // The list is emptied before any handler runs, while the old records stay alive in the loop's
    // temporary.
    for (const Pointer& pointer : std::exchange(m_Pointers, {})) {
        // The pointer whose handler caused this is in the middle of its own events.
        if (m_Processing || !Application::IsPlaying()) continue;
        // Ends drags and presses without a drop or a click; `Hover` with null then exits whatever
        // is still hovered.
        Release(*pointer, false);
        Hover(*pointer, nullptr);
    }
}

void EventSystem::Process() {
    // Each enabled system gets this call, but only the current one keeps pointers. One that loses
    // its place ends its presses here.
    if (Current() != this) return DropPointers();
    m_Processing = true;
    const ScopeExit done([this] { m_Processing = false; });
    // Forgets fingers that are gone. A finger that has just begun loses its record too, since its
    // id may be reused and must not inherit the state of the earlier touch. Negative ids are left
    // alone.
    std::erase_if(m_Pointers, [](const Pointer& pointer) {
        return pointer->pointerId >= 0 && std::ranges::none_of(Input::Touches(), [&](const Touch& touch) {
                   return touch.fingerId == pointer->pointerId && touch.phase != TouchPhase::Began;
               });
    });
    for (const Touch& touch : Input::Touches()) ProcessTouch(touch);
    if (!Environment::Get().IsMobile() && Input::MousePresent()) ProcessMouse();
    if (Input::MouseScrollDelta() != Vector2()) ProcessWheel();
}

void EventSystem::ProcessTouch(const Touch& touch) {
    // This shared copy keeps the record alive if a handler disables the system and so empties
    // `m_Pointers`.
    const Pointer pointer = FindOrAdd(touch.fingerId, touch.position);
    Aim(*pointer, touch.position);
    Hover(*pointer, pointer->pointerCurrentRaycast.object.Get());
    if (touch.phase == TouchPhase::Began) return Press(*pointer);
    // Before the release, so that movement in the last frame still counts and may even begin the
    // drag that is then dropped.
    Drag(*pointer);
    if (!touch.IsOver()) return;
    Release(*pointer, touch.phase == TouchPhase::Ended);
    Hover(*pointer, nullptr);
}

void EventSystem::ProcessMouse() {
    for (int button = 0; button < 3; ++button) {
        // The left button's record does the hovering for all three.
        if (button > 0 && !Input::GetMouseButton(button) && !Input::GetMouseButtonUp(button)) continue;
        // Each button has its own record, with ids counting down from `kMouseId`, so that their
        // presses and drags do not mix.
        const Pointer pointer = FindOrAdd(PointerEventData::kMouseId - button, Input::MousePosition());
        pointer->button = MouseButton{button};
        Aim(*pointer, Input::MousePosition());
        if (button == 0) Hover(*pointer, pointer->pointerCurrentRaycast.object.Get());
        if (Input::GetMouseButtonDown(button)) {
            Press(*pointer);
        } else if (Input::GetMouseButton(button) || Input::GetMouseButtonUp(button)) {
            Drag(*pointer);
        }
        // Tested apart from the press: a button that goes down and up within one frame gets both,
        // and can click.
        if (Input::GetMouseButtonUp(button)) Release(*pointer, true);
    }
}

// Uses a passing record outside `m_Pointers`, so scrolling leaves hover, press and drag as they
// are.
void EventSystem::ProcessWheel() {
    const auto wheel = std::make_shared<PointerEventData>();
    wheel->position = Input::MousePosition();
    wheel->scrollDelta = Input::MouseScrollDelta();
    wheel->pointerCurrentRaycast = TopmostAt(wheel->position);
    DeliverUpwards(wheel->pointerCurrentRaycast.object.Get(), &ScrollHandler::OnScroll, *wheel);
}

PointerEventData* EventSystem::Find(int pointerId) const {
    const auto found = std::ranges::find(m_Pointers, pointerId, &PointerEventData::pointerId);
    return found == m_Pointers.end() ? nullptr : found->get();
}

EventSystem::Pointer EventSystem::FindOrAdd(int pointerId, Vector2 position) {
    if (PointerEventData* known = Find(pointerId)) return known->shared_from_this();
    const Pointer& pointer = m_Pointers.emplace_back(std::make_shared<PointerEventData>());
    pointer->pointerId = pointerId;
    // Starting where the pointer is now makes the first `Aim` give no movement.
    pointer->position = position;
    return pointer;
}

void EventSystem::Press(PointerEventData& pointer) {
    const SceneObject* under = pointer.pointerCurrentRaycast.object.Get();
    // The records of the other buttons are not aimed while idle, so this could hold all the
    // movement since their last use.
    pointer.delta = {};
    pointer.pressPosition = pointer.position;
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    // Set anew on each press, and before `OnPotentialDrag`, whose handler may turn the threshold
    // off for this press.
    pointer.eligibleForClick = pointer.useDragThreshold = true;
    pointer.dragging = false;
    // The targets are sought separately and may differ: a button in a scroll view can take the
    // click while the view takes the drag.
    pointer.pointerClick = FindHandler<PointerClickHandler>(under);
    pointer.pointerDrag = FindHandler<DragHandler>(under);
    pointer.pointerPress = FindHandler<PointerDownHandler>(under);
    // Lets a click target without a down handler still count as pressed and get `OnPointerUp`, if
    // it handles that.
    if (!pointer.pointerPress) pointer.pointerPress = pointer.pointerClick;

    // Before `OnPointerDown`, so that an object that selects itself there stays selected.
    if (m_Selected != FindHandler<SelectHandler>(under)) SetSelected(nullptr);
    Deliver(pointer.pointerPress.Get(), &PointerDownHandler::OnPointerDown, pointer);
    Deliver(pointer.pointerDrag.Get(), &PotentialDragHandler::OnPotentialDrag, pointer);
}

void EventSystem::Drag(PointerEventData& pointer) const {
    if (pointer.delta == Vector2() || !pointer.pointerDrag) return;
    if (!pointer.dragging) {
        // With a threshold of 10, a press at (100, 100) that moves to (106, 108) is exactly 10
        // away and begins to drag.
        if (pointer.useDragThreshold && glm::distance(pointer.position, pointer.pressPosition) < pixelDragThreshold)
            return;
        pointer.dragging = true;
        Deliver(pointer.pointerDrag.Get(), &BeginDragHandler::OnBeginDrag, pointer);
    }
    // A button inside something that scrolls is let go of.
    if (pointer.pointerClick != pointer.pointerDrag) pointer.eligibleForClick = false;
    // Taken out of the record as it is delivered, so that `Release` does not send `OnPointerUp`
    // again.
    if (pointer.pointerPress != pointer.pointerDrag) {
        Deliver(std::exchange(pointer.pointerPress, nullptr).Get(), &PointerUpHandler::OnPointerUp, pointer);
    }
    // Also follows `OnBeginDrag` in the same frame. The delta is this frame's movement alone, not
    // the whole way from the press.
    Deliver(pointer.pointerDrag.Get(), &DragHandler::OnDrag, pointer);
}

}  // namespace noxa
