#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/math/color.h"
#include "ui/lists/ui_widget_list.h"

namespace noxa {

/// Lays the items of a list out as a carousel: cards shrink and fade away from the centre, a drag slides them, and its
/// end snaps to the nearest. The offset `deltaX` is 0 with card 0 in the centre and grows by `_posStep.x` a card.
class UICardList final : public Component, public DragHandler, public EndDragHandler {
public:
    static void Describe(TypeBuilder<UICardList>& type);

    /// Takes the list's active items. The function gets (old index, new index) before each change, first from -1.
    void Init(UIWidgetList& list, Function onIdxChange);
    void SetPosStep(float x) { _posStep = {x, 0}; }

    /// These lay the cards out. An index that is no card's is ignored, and left and right wrap round.
    void MoveToDeltaX(float deltaX);
    void MoveToIdx(int idx);
    void MoveLeft() { MoveToIdx(_curSelectIdx > 0 ? _curSelectIdx - 1 : CardCount() - 1); }
    void MoveRight() { MoveToIdx(_curSelectIdx + 1 < CardCount() ? _curSelectIdx + 1 : 0); }
    void UpdateList();

    /// These do not.
    void SetCurIdxByDeltaX(float deltaX);
    void SetCurIdx(float deltaX);
    void SetNowDeltaXByIdx(int idx) { _nowDeltaX = GetDeltaXByIdx(idx); }
    void OnCurIdxChange(int idx) { _onCurIdxChangeFunc(_curSelectIdx, idx); }

    float GetDeltaXByIdx(int idx) const { return _posStep.x * idx; }
    float GetPositionX(int idx) const;
    float GetScale(int idx) const;
    int GetSiblingIndex(int current, int idx) const {
        return TruncateToInt(CardCount() - std::abs(double(current) - idx));
    }

    void OnDrag(PointerEventData& event) override { MoveToDeltaX(_nowDeltaX - event.delta.x * _moveSpeed); }
    void OnEndDrag(PointerEventData& event) override;
    /// The snap, which a drag does not stop.
    Routine EndMoveTo(float target);

    Ref<UIWidgetList> _uiWidgeList;
    float _scaleFactor = 0.2f;  ///< What is lost with each card away from the centre.
    float _normalScale = 1;
    float _moveSpeed = 3;
    Vector2 _posStep;
    Vector2 _posStart;  ///< x is a further gap on each side of the centre.
    /// Kept for scripts.
    Vector2 _centerPos;
    int _maxDisplayNum = 2;
    Color _tmpColor = Color::white;  ///< Of the cards' images, with an alpha of their own.

private:
    int CardCount() const { return static_cast<int>(_widgeList.size()); }
    float InCards(float distance) const { return _posStep.x != 0 ? distance / _posStep.x : 0; }
    float WithinCards(float deltaX) const { return Clamp(deltaX, 0, GetDeltaXByIdx(std::max(CardCount() - 1, 0))); }
    void Select(int idx);

    std::vector<Ref<SceneObject>> _widgeList;
    float _nowDeltaX = 0;
    int _curSelectIdx = -1;
    Function _onCurIdxChangeFunc;
    Routine m_Snap;
};

}  // namespace noxa
