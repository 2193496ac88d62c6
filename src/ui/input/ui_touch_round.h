#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/reflect/function.h"

namespace noxa {

/// A turntable: dragging sideways turns a model, which may also turn by itself while it is not held.
class UITouchRound final : public Component,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public DragHandler,
                           public PointerClickHandler {
public:
    static void Describe(TypeBuilder<UITouchRound>& type);

    /// The function gets (component, param) for a press that did not turn the model.
    void SetOnClickCallBack(Function function, Value param);
    void Press();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData&) override { IsPointerDown = false; }
    void OnDrag(PointerEventData& event) override;
    void OnPointerClick(PointerEventData&) override { Press(); }

    bool Interactable = true;
    float Sensitivity = 1;  ///< Degrees a pixel.
    Ref<Transform> roundTrans;
    bool bAutoRounding = false;
    float AngularSpeed = 0;     ///< Degrees a real second.
    bool isSpaceWorld = false;  ///< Whether a drag turns it about the world's up axis, not its own.

private:
    void Update() override;
    void OnDisable() override { IsPointerDown = false; }

    bool IsPointerDown = false;
    bool IsPointerMoved = false;
    Function onClick;
    Value m_param;
};

}  // namespace noxa
