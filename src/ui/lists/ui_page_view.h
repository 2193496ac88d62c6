#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/rect_transform.h"
#include "engine/reflect/function.h"

namespace noxa {

class ScrollView;

/// Pages the horizontal scroll view of its object. The pages are the children that the content has at the start. A drag
/// ends on a neighbour of the current page, which is -1 at first, or on page 0.
class UIPageView final : public Component, public BeginDragHandler, public EndDragHandler {
public:
    static void Describe(TypeBuilder<UIPageView>& type);

    /// Warns of a page that does not exist.
    void pageTo(int index);
    void OnClickLeftBtn() { pageTo(currentPageIndex - 1); }
    void OnClickRightBtn() { pageTo(currentPageIndex + 1); }
    /// It gets (page, param). An empty function changes nothing, and nil leaves the parameter.
    void AddPageChangedCallBack(Function function, Value param = {});
    void SetPageCount(int count) { pageCount = count; }

    void OnBeginDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    Function OnPageChanged;
    Ref<RectTransform> content;
    float smooting = 5;     ///< A glide takes the inverse of this, in seconds.
    float sensitivity = 0;  ///< How much further than it went a drag counts.
    /// Kept for scripts.
    Ref<SceneObject> buttonLeft;
    Ref<SceneObject> buttonRight;
    int pageCount = 0;  ///< How many of the pages a drag can reach.

private:
    void Start() override;
    void Update() override;

    float ProjectedPosition() const;
    int PageNear(float position) const;

    Value onPageChangedParam;
    Ref<ScrollView> rect;
    std::vector<float> posList;
    int currentPageIndex = -1;
    float targethorizontal = 0;
    bool isDrag = false;
    bool stopMove = true;
    float startTime = 0;  // Seconds into the glide.
    float startDragHorizontal = 0;
    float dragStartTime = 0;
};

}  // namespace noxa
