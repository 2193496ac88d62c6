/*
 * Describes two pointer components to the scripts and looks after the functions that those scripts
 * hand in. One keeps them in fields and disposes of them at its end, the other wraps its single
 * function in a closure.
 */
#include "ui/input/pointer_forwarders.h"

#include "engine/gui/events/handler_methods.h"

namespace noxa {

void UIPointerEventHandler::Describe(TypeBuilder<UIPointerEventHandler>& type) {
    using Self = UIPointerEventHandler;
    type.Field("_luaOnPointerEnter", &Self::_luaOnPointerEnter, Scripted)
        .Field("_luaOnPointerExit", &Self::_luaOnPointerExit, Scripted)
        .Field("_luaOnPointerDown", &Self::_luaOnPointerDown, Scripted)
        .Field("_luaOnPointerUp", &Self::_luaOnPointerUp, Scripted)
        .Field("_luaOnPointerClick", &Self::_luaOnPointerClick, Scripted)
        .Field("_luaOnBeginDrag", &Self::_luaOnBeginDrag, Scripted)
        .Field("_luaOnEndDrag", &Self::_luaOnEndDrag, Scripted)
        .Field("_luaOnDrag", &Self::_luaOnDrag, Scripted);
    DescribePointerHandlers(type);
}

void UIPointerEventHandler::OnDestroy() {
    // This list must match the fields in Describe, as a function left out would not be disposed of
    // here.
    for (Function* function : {&_luaOnPointerEnter, &_luaOnPointerExit, &_luaOnPointerDown, &_luaOnPointerUp,
                               &_luaOnPointerClick, &_luaOnBeginDrag, &_luaOnEndDrag, &_luaOnDrag}) {
        function->Dispose();
    }
}

void UISimpleDrag::Describe(TypeBuilder<UISimpleDrag>& type) {
    type.Method("SetDragCallback", &UISimpleDrag::SetDragCallback, Scripted).Defaults(Value());
    DescribePointerHandlers(type);
}

// The closure holds param, so each step passes it again: a step of (3, 2) calls function(3, 2,
// param).
void UISimpleDrag::SetDragCallback(Function function, Value param) {
    _dragCallback = [function, param](float dx, float dy) { function(dx, dy, param); };
}

}  // namespace noxa
