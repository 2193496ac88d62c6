/*
 * Shows a given number of copies of a template, reusing the copies it already holds. A count can
 * be applied at once by the Do methods, or handed to a routine that runs on the panel manager.
 * Items sit in _widgetList with the active ones first, and _activeItemNum marks where those end.
 * Activate fills an empty slot with a new copy and switches it on. Switching items on or off can
 * run handlers that change the list, so the count is updated before the items are touched.
 */
#include "ui/lists/ui_widget_list.h"

#include "engine/core/log.h"
#include "engine/scene/template.h"
#include "framework/facade/view.h"
#include "ui/lists/list_count_routines.h"

namespace noxa {

namespace {

// The manager is looked up for each request. Without one this throws before any routine is
// started.
Component& PanelManagerComponent() {
    auto* manager = View::GetPanelManager<Component>();
    if (!manager) throw Error("There is no panel manager to run a list's count routine");
    return *manager;
}

}  // namespace

void UIWidgetList::Describe(TypeBuilder<UIWidgetList>& type) {
    using Self = UIWidgetList;
    type.Field("_uiTemplate", &Self::_uiTemplate, Stored | Scripted)
        .Field("_ifCacheItem", &Self::_ifCacheItem, Stored | Scripted)
        .Field("_maxItemNum", &Self::_maxItemNum, Stored)
        .Field("_activeItemNum", &Self::_activeItemNum, Scripted)
        .Field("_isAwaked", &Self::_isAwaked, Scripted)
        .Field("coroutine", &Self::coroutine, Scripted)
        .Property("WidgeList", &Self::WidgeList, Scripted)
        .Property("maxItemNum", &Self::MaxItemNum, &Self::SetMaxItemNum, Scripted)
        .Method("SetActiveItemNum", &Self::SetActiveItemNum, Scripted)
        .Defaults(Value(), Value())
        .Method("SetActiveItemNumEx", &Self::SetActiveItemNumEx, Scripted)
        .Defaults(Value(), Value())
        .Method("IncreaseActiveItemNum", &Self::IncreaseActiveItemNum, Scripted)
        .Defaults(Value())
        .Method("DoSetActiveItemNum", &Self::DoSetActiveItemNum, Scripted)
        .Method("DoIncreaseActiveItemNum", &Self::DoIncreaseActiveItemNum, Scripted)
        .Method("DoDecreaseActiveItemNum", &Self::DoDecreaseActiveItemNum, Scripted)
        .Method("GetActiveItemNum", &Self::GetActiveItemNum, Scripted)
        .Method("GetActiveItemByIndex", &Self::GetActiveItemByIndex, Scripted)
        .Method("Clear", &Self::Clear, Scripted);
}

void UIWidgetList::SetActiveItemNum(int num, Function callback, Value param) {
    // The count is clamped before the routine gets it: with a bound of 8, 12 becomes 8, and -3
    // becomes 0.
    ListCountRoutines::Set(PanelManagerComponent(), *this, Clamped(num), std::move(callback), std::move(param));
}

void UIWidgetList::SetActiveItemNumEx(int num, Function itemCallback, Value param) {
    ListCountRoutines::SetEach(PanelManagerComponent(), *this, Clamped(num), std::move(itemCallback), std::move(param));
}

void UIWidgetList::IncreaseActiveItemNum(Function callback, Value param) {
    ListCountRoutines::Increase(PanelManagerComponent(), *this, std::move(callback), std::move(param));
}

void UIWidgetList::DoSetActiveItemNum(int num) {
    if (!_uiTemplate) return Log::Error("null UIWidget Template!name = {0}", Name());
    if (!_ifCacheItem) Clear();
    // Must follow Clear, which sets the count to 0.
    _activeItemNum = Clamped(num);
    // An item's handlers may change the list, so the bounds are read anew each time.
    for (int index = 0; IsAlive() && index < std::max<int>(_activeItemNum, _widgetList.size()); ++index) {
        // With 5 items held and a new count of 3, items 0 to 2 are switched on, and 3 and 4 off;
        // with a count of 7, items 5 and 6 are created.
        if (index < _activeItemNum) {
            Activate(index);
        } else if (_widgetList[index]) {
            _widgetList[index]->SetActive(false);
        }
    }
}

Transform* UIWidgetList::DoIncreaseActiveItemNum() {
    if (!_uiTemplate) throw Error("Error null UIWidget Template! name = " + Name());
    // Scripts can write the count.
    _activeItemNum = Clamp(_activeItemNum, 0, _widgetList.size());
    // The count goes up before Activate runs, so an item's handlers already see the new number.
    if (_activeItemNum < _maxItemNum) return Activate(_activeItemNum++);
    // Reached when the bound is 0 or less: there is neither room for an item nor an old one to
    // reuse.
    if (_activeItemNum == 0) return nullptr;

    // To the end of the active ones: cached items may lie beyond them.
    std::rotate(_widgetList.begin(), _widgetList.begin() + 1, _widgetList.begin() + _activeItemNum);
    // With A, B and C active and D cached, the list is now B, C, A, D, and A is returned as the
    // newest.
    Transform* item = Activate(_activeItemNum - 1);
    // Keeps the order of the children in step with the list.
    if (item) item->SetAsLastSibling();
    return item;
}

void UIWidgetList::DoDecreaseActiveItemNum() {
    if (_activeItemNum <= 0) return;
    // The lowered count is the index of the last active item: with 3 active, item 2 goes off. It
    // stays in the list for reuse.
    if (Transform* item = GetActiveItemByIndex(--_activeItemNum)) item->Owner().SetActive(false);
}

void UIWidgetList::Clear() {
    _activeItemNum = 0;
    // The list is already empty when the items' handlers run, so a change they make to it cannot
    // disturb this loop.
    for (const Ref<SceneObject>& item : std::exchange(_widgetList, {})) {
        if (!item) continue;
        item->Destroy();
        // It must not take a place in this frame's layout.
        item->SetActive(false);
    }
}

Transform* UIWidgetList::GetActiveItemByIndex(int index) const {
    const bool held = index >= 0 && index < std::ssize(_widgetList) && _widgetList[index];
    return held ? &_widgetList[index]->GetTransform() : nullptr;
}

void UIWidgetList::SetMaxItemNum(int bound) {
    _maxItemNum = bound;
    // A lower bound switches the surplus off, but a higher one brings nothing back: 8 active items
    // under a bound of 5 become 5, and stay 5 when the bound returns to 8.
    DoSetActiveItemNum(_activeItemNum);
}

void UIWidgetList::OnDestroy() {
    // The routine is stopped first, so that it cannot add items after the list is cleared.
    StopCount();
    Clear();
}

void UIWidgetList::StopCount() {
    ++m_CountRequest;
    // The member is emptied before Stop is called, so anything that this sets off finds no current
    // routine.
    std::exchange(coroutine, {}).Stop();
}

Transform* UIWidgetList::Activate(int index) {
    if (index >= std::ssize(_widgetList)) _widgetList.resize(index + 1);
    if (!_widgetList[index]) _widgetList[index] = InstantiateInactive(*_uiTemplate, &GetTransform());
    // SetActive can run handlers that resize the list, which would invalidate a reference to the
    // slot. This copy stays valid, and it is tested again because a handler may have destroyed the
    // item.
    const Ref<SceneObject> item = _widgetList[index];
    item->SetActive(true);
    return item ? &item->GetTransform() : nullptr;
}

}  // namespace noxa
