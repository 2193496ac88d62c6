/*
 * Divides a horizontal scroll view into pages: a page that is asked for, or the end of a drag,
 * gives a target position, and Update glides the view to it frame by frame. With toggles, a page
 * is chosen by switching its toggle on, and the toggle's event then calls MakeCurrent; without
 * them MakeCurrent is called directly. MakeCurrent sets the target, starts the glide and reports
 * the page. Drags and page changes share curIndex, targetHorizontal and needMove with Update,
 * which does nothing while a drag lasts.
 */
#include "ui/lists/ui_scroll_rect_extend.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/events/handler_methods.h"
#include "engine/scene/template.h"
#include "framework/util/util.h"

namespace noxa {

namespace {

// The field is a template argument, so each callback gets its own plain setter function that can
// be registered as a script method.
template <Function UIScrollRectExtend::*Field>
void Store(UIScrollRectExtend& self, Function function) {
    self.*Field = std::move(function);
}

}  // namespace

void UIScrollRectExtend::Describe(TypeBuilder<UIScrollRectExtend>& type) {
    using Self = UIScrollRectExtend;
    type.Field("toggleArray", &Self::toggleArray, Stored | Scripted)
        .Field("pageCount", &Self::pageCount, Stored | Scripted)
        .Field("smooting", &Self::smooting, Stored | Scripted)
        .Field("root", &Self::root, Stored | Scripted)
        .Field("togglePrefab", &Self::togglePrefab, Stored | Scripted)
        .Field("switchTime", &Self::switchTime, Stored | Scripted)
        .Field("switchPosX", &Self::switchPosX, Stored | Scripted)
        .Method("SetPageCount", &Self::SetPageCount, Scripted)
        .Method("RefreshMaxPageCount", &Self::RefreshMaxPageCount, Scripted)
        .Method("SetCurPageIndex", &Self::SetCurPageIndex, Scripted)
        .Method("SetDragBeginCallback", &Store<&Self::dragBeginCallback>, Scripted)
        .Method("SetDragEndCallback", &Store<&Self::dragEndCallback>, Scripted)
        .Method("SetDragMoveCallback", &Store<&Self::dragMoveCallback>, Scripted)
        .Method("SetDragEnterCallback", &Store<&Self::dragEnterCallback>, Scripted)
        .Method("SetDragLeaveCallback", &Store<&Self::dragLeaveCallback>, Scripted)
        .Method("SetValueChangeCallback", &Store<&Self::valueChangeCallback>, Scripted);
    DescribePointerHandlers(type);
}

void UIScrollRectExtend::SetPageCount(int count) {
    // Must precede the build, which reads the count from the field. If the build throws, the error
    // is reported and the new count stays.
    pageCount = count;
    try {
        BuildPages();
    } catch (const std::exception& error) {
        Util::ReportFatalError("UIScrollRectExtend::Init()", error.what());
    }
}

void UIScrollRectExtend::BuildPages() {
    DestroyToggles();
    // While m_Pages is 0, MakeCurrent returns at once, so nothing that the jump to position 0 sets
    // off can report a page.
    m_Pages = curIndex = 0;
    targetHorizontal = 0;
    rect->SetHorizontalNormalizedPosition(0);
    m_Pages = std::max(pageCount, 0);
    if (root) BuildToggles();
    // The list is empty without a root, a prefab or pages. With no pages MakeCurrent does nothing
    // either.
    if (toggleArray.empty()) return MakeCurrent(0);
    SwitchToggles(0);
}

void UIScrollRectExtend::BuildToggles() {
    if (!togglePrefab) return Log::Error("null Toggle Prefab!name = {0}", Name());
    for (int page = 0; page < m_Pages; ++page) {
        SceneObject& object = InstantiateInactive(*togglePrefab, &root->GetTransform());
        pageList.emplace_back(object);
        object.SetName(Format("Toggle{0}", page + 1));
        object.GetTransform().SetLocalScale(Vector3(1));
        object.GetTransform().SetLocalRotation({});
        object.GetTransform().SetLocalPosition(Vector3(1));
        object.SetActive(true);

        const Ref<Toggle> toggle = object.GetComponent<Toggle>();
        toggle->SetGroup(root->GetComponent<ToggleGroup>());
        // The page is captured by value, so each toggle keeps its own index. A switch also raises
        // events for toggles that go off, and these are ignored.
        toggle->onValueChanged.Connect(this, [this, page](bool on) {
            if (on) MakeCurrent(page);
        });
        toggleArray.push_back(toggle);
    }
}

void UIScrollRectExtend::DestroyToggles() {
    toggleArray.clear();
    // The list is emptied before the first object goes, so code that runs during the destruction
    // finds no half-destroyed pages in it.
    for (const Ref<SceneObject>& object : std::exchange(pageList, {})) {
        if (object) object->DestroyImmediate();
    }
}

void UIScrollRectExtend::RefreshMaxPageCount(int maxPage) {
    constexpr float kSlowest = 4;
    // Half of the growth in pages is taken off the speed, down to 4, and a smaller count adds to
    // it. From 4 to 10 pages, 10 becomes 10 - 6 / 2 = 7. The old pageCount is needed here, so it
    // is replaced only afterwards.
    smooting = std::max(kSlowest, smooting - (int64_t{maxPage} - pageCount) / 2);
    pageCount = maxPage;
    DestroyToggles();
    m_Pages = std::max(maxPage, 0);
    needMove = false;
    curIndex = std::max(m_Pages - 1, 0);
    targetHorizontal = PositionOf(curIndex);
}

void UIScrollRectExtend::SetCurPageIndex(int index) {
    if (index >= 0 && index < pageCount) SwitchTo(index);
}

void UIScrollRectExtend::SwitchTo(int page) {
    const bool hasToggle = m_Pages > 1 && page < std::ssize(toggleArray) && toggleArray[page];
    // A lone page, or one whose toggle is gone, is made current without an event.
    hasToggle ? SwitchToggles(page) : MakeCurrent(page);
}

void UIScrollRectExtend::SwitchToggles(int page) {
    // Works on a copy, because a toggle's handlers can reach scripts that rebuild toggleArray
    // during the loop.
    const std::vector<Ref<Toggle>> toggles = toggleArray;
    // The others first: in a group they refuse, and go off with the next line instead.
    for (const Ref<Toggle>& toggle : toggles) {
        if (toggle && toggle != toggles[page]) toggle->SetIsOn(false);
    }
    if (toggles[page]) toggles[page]->SetIsOn(true);
}

void UIScrollRectExtend::MakeCurrent(int page) {
    if (m_Pages == 0) return;
    needMove = true;
    // SetCurPageIndex checks against pageCount, which may have been raised since the pages were
    // built. With 5 built pages, page 7 becomes page 4.
    curIndex = std::min(page, m_Pages - 1);
    targetHorizontal = PositionOf(curIndex);
    valueChangeCallback(curIndex);
}

void UIScrollRectExtend::OnBeginDrag(PointerEventData& event) {
    // needMove is set already here: if the drag ends on the same page, its toggle raises no event,
    // and Update must still glide back to the old target.
    isDrag = needMove = true;
    startTime = Time::Now();
    startPosX = event.position.x;
    dragBeginCallback(curIndex);
}

void UIScrollRectExtend::OnEndDrag(PointerEventData& event) {
    isDrag = false;
    if (m_Pages > 0 && rect) {
        SwitchTo(PageAfterDrag(event.position.x));
    } else {
        needMove = false;
    }
}

int UIScrollRectExtend::PageAfterDrag(float pointerX) const {
    const float travel = pointerX - startPosX;
    // A flick must be both quick and long enough. Travel to the right is positive and leads to the
    // previous page: from page 2, a travel of -30 gives page 3. Otherwise the position decides:
    // with 5 pages, 0.6 * 4 - 0.5 = 1.9 rounds up to page 2.
    const bool flick = Time::Now() - startTime <= switchTime && std::abs(travel) >= switchPosX;
    // Half-way between two pages it is the first.
    const int page = flick ? curIndex - static_cast<int>(glm::sign(travel))
                           : CeilToInt(rect->HorizontalNormalizedPosition() * (m_Pages - 1) - 0.5f);
    // A flick beyond the first or last page stays on it.
    return Clamp(page, 0, m_Pages - 1);
}

void UIScrollRectExtend::OnCreate() {
    rect = Owner().GetComponent<ScrollView>();
}

void UIScrollRectExtend::Update() {
    constexpr float kCloseEnough = 0.005f;
    if (isDrag || !needMove || !rect) return;
    const float position = rect->HorizontalNormalizedPosition();
    // The glide covers a share of the remaining way each frame, so it would only creep up on the
    // target; within 0.005 it is put there exactly and stops. At 0.02 seconds a frame and a speed
    // of 10 the share is a fifth: from 0 towards 0.5 it goes to 0.1, then 0.18.
    needMove = std::abs(position - targetHorizontal) > kCloseEnough;
    rect->SetHorizontalNormalizedPosition(needMove ? Lerp(position, targetHorizontal, Time::Delta() * smooting)
                                                   : targetHorizontal);
}

}  // namespace noxa
