#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/reflect/function.h"

namespace noxa {

class ScrollView;
class Toggle;

/// Pages the horizontal scroll view of its object by a count that a script gives, with a toggle for each page if it has
/// a `root` for them. A quick flick turns one page; any other drag ends on the nearest.
///
/// With toggles a page becomes current through its toggle's event, so staying on a page is not reported.
class UIScrollRectExtend final : public Component, public BeginDragHandler, public EndDragHandler {
public:
    static void Describe(TypeBuilder<UIScrollRectExtend>& type);

    /// Builds the pages and their toggles anew, and goes to page 0.
    void SetPageCount(int count);
    /// Takes a new count without toggles; the last page is current, but nothing moves and nothing is reported.
    void RefreshMaxPageCount(int maxPage);
    void SetCurPageIndex(int index);

    void OnBeginDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    /// These get the current page.
    Function dragBeginCallback;
    Function valueChangeCallback;
    /// Scripts set these, and they are never called.
    Function dragMoveCallback;
    Function dragEnterCallback;
    Function dragLeaveCallback;
    Function dragEndCallback;

    std::vector<Ref<Toggle>> toggleArray;
    int pageCount = 0;
    float smooting = 10;
    Ref<SceneObject> root;  ///< The toggles' parent, with their group.
    Ref<SceneObject> togglePrefab;
    /// A flick takes at most so many seconds, and goes at least so many pixels.
    float switchTime = 0.1f;
    float switchPosX = 5;

private:
    void OnCreate() override;
    void Update() override;

    float PositionOf(int page) const { return InverseLerp(0, m_Pages - 1, page); }
    void BuildPages();
    void BuildToggles();
    void DestroyToggles();
    int PageAfterDrag(float pointerX) const;
    void SwitchTo(int page);
    void SwitchToggles(int page);
    void MakeCurrent(int page);

    Ref<ScrollView> rect;
    std::vector<Ref<SceneObject>> pageList;
    int m_Pages = 0;  // As they were last built; scripts can write `pageCount`.
    int curIndex = 0;
    float targetHorizontal = 0;
    bool isDrag = false;
    bool needMove = false;
    float startTime = 0;
    float startPosX = 0;
};

}  // namespace noxa
