/*
 * Keeps a carousel's state in two values, the offset _nowDeltaX and the selected index
 * _curSelectIdx, and derives each card's place, scale, alpha and sibling order from them. A drag
 * changes the offset, which selects the nearest card, and UpdateList then lays the cards out. The
 * end of a drag starts a coroutine that eases the offset to the selected card through the same
 * path. Init has to run first to supply the cards, and _posStep.x must not be zero, or each offset
 * selects card 0.
 */
#include "ui/lists/ui_card_list.h"

#include "engine/core/waits.h"
#include "engine/gui/events/handler_methods.h"
#include "engine/gui/graphics/image.h"

namespace noxa {

void UICardList::Describe(TypeBuilder<UICardList>& type) {
    using Self = UICardList;
    type.Field("_uiWidgeList", &Self::_uiWidgeList, Stored | Scripted)
        .Field("_scaleFactor", &Self::_scaleFactor, Stored | Scripted)
        .Field("_normalScale", &Self::_normalScale, Stored | Scripted)
        .Field("_moveSpeed", &Self::_moveSpeed, Stored | Scripted)
        .Field("_posStep", &Self::_posStep, Stored | Scripted)
        .Field("_posStart", &Self::_posStart, Stored | Scripted)
        .Field("_centerPos", &Self::_centerPos, Stored | Scripted)
        .Field("_maxDisplayNum", &Self::_maxDisplayNum, Stored | Scripted)
        .Field("_tmpColor", &Self::_tmpColor, Stored)
        .Method("Init", &Self::Init, Scripted)
        .Method("SetPosStep", &Self::SetPosStep, Scripted)
        .Method("MoveToDeltaX", &Self::MoveToDeltaX, Scripted)
        .Method("MoveToIdx", &Self::MoveToIdx, Scripted)
        .Method("MoveLeft", &Self::MoveLeft, Scripted)
        .Method("MoveRight", &Self::MoveRight, Scripted)
        .Method("UpdateList", &Self::UpdateList, Scripted)
        .Method("SetCurIdxByDeltaX", &Self::SetCurIdxByDeltaX, Scripted)
        .Method("SetCurIdx", &Self::SetCurIdx, Scripted)
        .Method("SetNowDeltaXByIdx", &Self::SetNowDeltaXByIdx, Scripted)
        .Method("OnCurIdxChange", &Self::OnCurIdxChange, Scripted)
        .Method("GetDeltaXByIdx", &Self::GetDeltaXByIdx, Scripted)
        .Method("GetPositionX", &Self::GetPositionX, Scripted)
        .Method("GetScale", &Self::GetScale, Scripted)
        .Method("GetSiblingIndex", &Self::GetSiblingIndex, Scripted)
        .Method("EndMoveTo", &Self::EndMoveTo, Scripted);
    DescribePointerHandlers(type);
}

void UICardList::Init(UIWidgetList& list, Function onIdxChange) {
    _onCurIdxChangeFunc = std::move(onIdxChange);
    _uiWidgeList = list;
    _widgeList = list.WidgeList();
    // The cards are this component's own vector, cut to the active items: 3 active of 5 leaves 3.
    // Items that the list activates later are not seen until the next Init.
    _widgeList.resize(Clamp(list.GetActiveItemNum(), 0, CardCount()));
    // With -1 the next selection counts as a change even for card 0, so the function is called.
    _curSelectIdx = -1;
    // A gap set before Init is lost here, so set it afterwards.
    _posStart = {};
}

void UICardList::MoveToDeltaX(float deltaX) {
    deltaX = WithinCards(deltaX);
    SetCurIdx(deltaX);
    UpdateList();
}

void UICardList::MoveToIdx(int idx) {
    if (idx == _curSelectIdx || idx < 0 || idx >= CardCount()) return;
    Select(idx);
    SetNowDeltaXByIdx(idx);
    UpdateList();
}

void UICardList::UpdateList() {
    for (int index = 0; index < CardCount(); ++index) {
        if (!_widgeList[index]) continue;
        auto& card = _widgeList[index]->GetOrAddComponent<RectTransform>();
        const float scale = GetScale(index);
        card.SetAnchoredPosition({GetPositionX(index), card.AnchoredPosition().y});
        card.SetLocalScale({scale, scale, 1});
        // The cube makes cards fade faster than they shrink: a scale of 0.8 gives an alpha of
        // 0.512.
        if (auto* image = card.Owner().GetComponentInChildren<Image>())
            image->SetColor(_tmpColor.WithAlpha(scale * scale * scale));
        // The loop runs upwards, so cards nearer to the selected one end up later among the
        // siblings on both sides. With 5 cards and card 2 selected, the order becomes 4, 3, 0, 1,
        // 2 after the selected card is moved last below.
        if (index < _curSelectIdx) card.SetAsLastSibling();
        if (index > _curSelectIdx) card.SetAsFirstSibling();
    }
    if (_curSelectIdx >= 0 && _curSelectIdx < CardCount() && _widgeList[_curSelectIdx]) {
        _widgeList[_curSelectIdx]->GetTransform().SetAsLastSibling();
    }
}

void UICardList::SetCurIdxByDeltaX(float deltaX) {
    // With a step of 200, an offset of 290 is 1.45 cards and selects card 1. The clamp is for
    // callers that pass an offset beyond the ends.
    if (CardCount() > 0) Select(Clamp(RoundToInt(InCards(deltaX)), 0, CardCount() - 1));
}

void UICardList::SetCurIdx(float deltaX) {
    SetCurIdxByDeltaX(deltaX);
    _nowDeltaX = deltaX;
}

void UICardList::Select(int idx) {
    // The call must precede the assignment, because OnCurIdxChange passes _curSelectIdx as the old
    // index.
    if (idx != _curSelectIdx) OnCurIdxChange(idx);
    _curSelectIdx = idx;
}

float UICardList::GetPositionX(int idx) const {
    const float distance = GetDeltaXByIdx(idx) - _nowDeltaX;
    // The sign is 0 for a card exactly in the centre, so it gets no gap. With a step of 200 and a
    // gap of 50, its neighbours stand at -250 and 250 and the next cards at -450 and 450.
    return distance + glm::sign(distance) * _posStart.x;
}

float UICardList::GetScale(int idx) const {
    // With a normal scale of 1 and a factor of 0.2, one card away gives 0.8 and two give 0.6.
    return _normalScale - _scaleFactor * std::abs(InCards(GetDeltaXByIdx(idx) - _nowDeltaX));
}

void UICardList::OnEndDrag(PointerEventData&) {
    SetCurIdxByDeltaX(_nowDeltaX);
    // Two snaps with different targets would hold each other up for ever.
    m_Snap.Stop();
    if (IsAlive() && Owner().ActiveInHierarchy()) m_Snap = StartRoutine(EndMoveTo(GetDeltaXByIdx(_curSelectIdx)));
}

Routine UICardList::EndMoveTo(float target) {
    constexpr float kCloseEnough = 5, kShareEachFrame = 0.3f;
    // The target is clamped as MoveToDeltaX clamps the offset; otherwise a target past the last
    // card could never be reached and the loop would not end. A distance of 100 shrinks by 30% a
    // frame to 70, 49 and so on, and falls below 5 after nine moves. The call after the loop
    // covers the rest.
    while (std::abs(WithinCards(target) - _nowDeltaX) > kCloseEnough) {
        MoveToDeltaX(Lerp(_nowDeltaX, target, kShareEachFrame));
        co_await NextFrame();
    }
    MoveToDeltaX(target);
    co_await NextFrame();
}

}  // namespace noxa
