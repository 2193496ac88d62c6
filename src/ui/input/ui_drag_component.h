#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/rect_transform.h"
#include "engine/reflect/function.h"

namespace noxa {

class Canvas;

/// A source of drags whose icon a script supplies. Every function gets the component first and the parameter last.
class UIDragComponent final : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static void Describe(TypeBuilder<UIDragComponent>& type);

    /// It returns a sprite id, or an object, which is destroyed when the drag ends; or nothing, for no icon.
    void SetDragBeginCallback(Function function) { dragBeginCallback = std::move(function); }
    /// It is told the transform of the topmost object under the pointer, or nil.
    void SetDragEndCallback(Function function) { dragEndCallback = std::move(function); }
    void SetDragMoveCallback(Function function) { dragMoveCallback = std::move(function); }
    /// These two are told the surface that the icon comes onto or leaves.
    void SetDragEnterCallback(Function function) { dragEnterCallback = std::move(function); }
    void SetDragLeaveCallback(Function function) { dragLeaveCallback = std::move(function); }
    void SetDragCallBackParam(Value param) { dragCallBackParam = std::move(param); }
    /// Where in the world the last icon ended.
    Vector3 GetDragEndPos() const { return dragEndPos; }

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnDestroy() override;

    bool dragOnSurfaces = true;   ///< Whether the icon lies on the rectangle under the pointer, not on the canvas.
    bool dragItemCenter = false;  ///< Whether the icon is at the pointer, not offset as it was taken hold of.
    bool keepSize = false;        ///< Whether the icon has the size of the source, not of its sprite.
    /// Free for scripts.
    int dragType = 0;
    int dragIndex = 0;

private:
    void OnDisable() override { DestroyIcon(); }
    void LateUpdate() override;

    void MakeIcon(const Value& source, Canvas& canvas);
    void PlaceIcon(const PointerEventData& event, Vector2 screenPoint);
    void DestroyIcon();

    Function dragBeginCallback;
    Function dragMoveCallback;
    Function dragEnterCallback;
    Function dragLeaveCallback;
    Function dragEndCallback;
    Value dragCallBackParam;
    Ref<SceneObject> m_DraggingIcon;
    Ref<RectTransform> m_DraggingPlane;
    bool m_IconFollowsSprite = false;
    Vector2 posDif;
    Vector3 dragEndPos;
};

}  // namespace noxa
