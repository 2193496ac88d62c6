#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"
#include "engine/reflect/function.h"

namespace noxa {

enum class EnTouchEventType { Down, Click, HoldStart, Hold, HoldEnd, DragStart, Drag, DragEnd, Drop, Up };
void Describe(TypeBuilder<EnTouchEventType>& type);

/// A script's function and parameter for each kind of touch event. A function gets (component, event, parameter).
class TouchCallbacks {
public:
    /// Ignores a number that is no kind.
    void Set(EnTouchEventType type, Function function, Value param);
    void Call(EnTouchEventType type, Component& sender, PointerEventData& event) const;
    Function& FunctionOf(EnTouchEventType type) { return m_Entries[static_cast<size_t>(type)].function; }

private:
    struct Entry {
        Function function;
        Value param;
    };

    std::array<Entry, static_cast<size_t>(EnTouchEventType::Up) + 1> m_Entries;
};

/// Tells a script of one press at a time. `Hold` comes in every frame of the first real second and `HoldStart` ends it;
/// a press that was held that long, or dragged, gives no `Click`.
class UITouchComponent final : public UiComponent,
                               public PointerDownHandler,
                               public PointerClickHandler,
                               public PointerUpHandler,
                               public BeginDragHandler,
                               public DragHandler,
                               public EndDragHandler,
                               public DropHandler {
public:
    static void Describe(TypeBuilder<UITouchComponent>& type);

    void SetTouchEventCallBack(EnTouchEventType type, Function function, Value param = {});
    /// Cancels the press after this frame's updates. Answers whether there was one.
    bool ClearInputState();
    /// Forgets the press now.
    void ExecuteInputStatus();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override { ReportDrag(EnTouchEventType::DragStart, event); }
    void OnDrag(PointerEventData& event) override { ReportDrag(EnTouchEventType::Drag, event); }
    void OnEndDrag(PointerEventData& event) override { ReportDrag(EnTouchEventType::DragEnd, event); }
    void OnDrop(PointerEventData& event) override { callbacks.Call(EnTouchEventType::Drop, *this, event); }

    TouchCallbacks callbacks;

private:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { ExecuteInputStatus(); }
    void ReportDrag(EnTouchEventType type, PointerEventData& event);

    std::shared_ptr<PointerEventData> holdPointerEventData;  // Of the press; empty while there is none.
    float downTimeStamp = 0;
    bool isCanClick = false;
    bool isHold = false;
    bool needClearInputStatus = false;  // The click comes after the release, and must still see the press.
};

/// Tells a script of press, click and release, and leaves drags to what lies above it.
class UIMiniTouchComponent final : public UiComponent,
                                   public PointerDownHandler,
                                   public PointerClickHandler,
                                   public PointerUpHandler {
public:
    static void Describe(TypeBuilder<UIMiniTouchComponent>& type);

    void AddTouchMiniEventCallBack(EnTouchEventType type, Function function, Value param = {});

    void OnPointerDown(PointerEventData& event) override { callbacks.Call(EnTouchEventType::Down, *this, event); }
    void OnPointerClick(PointerEventData& event) override { callbacks.Call(EnTouchEventType::Click, *this, event); }
    void OnPointerUp(PointerEventData& event) override { callbacks.Call(EnTouchEventType::Up, *this, event); }

    TouchCallbacks callbacks;
};

}  // namespace noxa
