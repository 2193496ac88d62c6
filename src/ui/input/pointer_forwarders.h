/*
 * Two components turn pointer events into calls of script functions. The first has a public
 * function field for each event it handles, which a script fills and the matching handler calls
 * directly. The second reduces a drag to its two distances and sends them through one callback,
 * set by SetDragCallback.
 */
#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/reflect/function.h"

namespace noxa {

/// Calls a script's function for each pointer event; only those of a drag get the event.
class UIPointerEventHandler final : public Component,
                                    public PointerEnterHandler,
                                    public PointerExitHandler,
                                    public PointerDownHandler,
                                    public PointerUpHandler,
                                    public PointerClickHandler,
                                    public BeginDragHandler,
                                    public EndDragHandler,
                                    public DragHandler {
public:
    static void Describe(TypeBuilder<UIPointerEventHandler>& type);

    void OnPointerEnter(PointerEventData&) override { _luaOnPointerEnter(); }
    void OnPointerExit(PointerEventData&) override { _luaOnPointerExit(); }
    void OnPointerDown(PointerEventData&) override { _luaOnPointerDown(); }
    void OnPointerUp(PointerEventData&) override { _luaOnPointerUp(); }
    void OnPointerClick(PointerEventData&) override { _luaOnPointerClick(); }
    // The event is passed by reference and belongs to the caller, so this class keeps nothing of
    // it after the call.
    void OnBeginDrag(PointerEventData& event) override { _luaOnBeginDrag(event); }
    void OnEndDrag(PointerEventData& event) override { _luaOnEndDrag(event); }
    void OnDrag(PointerEventData& event) override { _luaOnDrag(event); }

    Function _luaOnPointerEnter;
    Function _luaOnPointerExit;
    Function _luaOnPointerDown;
    Function _luaOnPointerUp;
    Function _luaOnPointerClick;
    Function _luaOnBeginDrag;
    Function _luaOnEndDrag;
    Function _luaOnDrag;

private:
    // Disposes of the eight functions above; a new field needs an entry there as well as in
    // Describe.
    void OnDestroy() override;
};

/// Tells a script how far each step of a drag went.
class UISimpleDrag final : public Component, public DragHandler {
public:
    static void Describe(TypeBuilder<UISimpleDrag>& type);

    /// The function gets (dx, dy, param).
    void SetDragCallback(Function function, Value param = {});

    // Each call reports one step and no running total: steps of 3 and 4 arrive as 3 and 4, and a
    // script that wants 7 must add them up.
    void OnDrag(PointerEventData& event) override { _dragCallback(event.delta.x, event.delta.y); }

private:
    // Takes only dx and dy, because the script's param is held inside the closure.
    Callback<float, float> _dragCallback;
};

}  // namespace noxa
