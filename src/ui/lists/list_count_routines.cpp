/*
 * Coroutines that bring a widget list to a wanted number of active items and call a script
 * function on the way. Set and SetEach go through Replace, which stops the pending request and
 * stores the new one in the list, while Increase stops the pending one but is not stored itself.
 * The list can disappear during a wait, so each routine holds a Ref and tests it again after
 * resuming.
 */
#include "ui/lists/list_count_routines.h"

#include "engine/core/time.h"
#include "engine/core/waits.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

Wait AwakeOrGone(const Ref<UIWidgetList>& list) {
    // Also true once the list is gone, or the routine would wait for ever. The caller therefore
    // has to test the list afterwards.
    return Until([list] { return !list || list->_isAwaked; });
}

Routine RunSet(Ref<UIWidgetList> list, int num, Function callback, Value param) {
    co_await NextFrame();
    co_await AwakeOrGone(list);
    if (!list) co_return;
    // A count that already fits changes nothing, but the callback still comes.
    if (list->_activeItemNum != num) list->DoSetActiveItemNum(num);
    callback(param);
}

Routine RunIncrease(Ref<UIWidgetList> list, Function callback, Value param) {
    co_await NextFrame();
    co_await AwakeOrGone(list);
    if (!list) co_return;
    const Ref<Transform> item = list->DoIncreaseActiveItemNum();
    // The new item is the last active one: going from 3 items to 4 passes index 3.
    if (item && list) callback(item, list->_activeItemNum - 1, param);
}

}  // namespace

void ListCountRoutines::Set(Component& host, UIWidgetList& list, int num, Function callback, Value param) {
    Replace(host, list, RunSet(list, num, std::move(callback), std::move(param)));
}

void ListCountRoutines::SetEach(Component& host, UIWidgetList& list, int num, Function itemCallback, Value param) {
    Replace(host, list, RunSetEach(list, num, std::move(itemCallback), std::move(param)));
}

void ListCountRoutines::Increase(Component& host, UIWidgetList& list, Function callback, Value param) {
    list.StopCount();
    host.StartRoutine(RunIncrease(list, std::move(callback), std::move(param)));
}

void ListCountRoutines::Replace(Component& host, UIWidgetList& list, Routine routine) {
    list.StopCount();
    // Before it starts, since its first callback may already make another request.
    list.coroutine = routine;
    host.StartRoutine(std::move(routine));
}

Routine ListCountRoutines::RunSetEach(Ref<UIWidgetList> list, int num, Function itemCallback, Value param) {
    const uint32_t request = list->m_CountRequest;
    // The item callback is script code that may make another request or destroy the list, so this
    // is asked again before each step of both loops.
    const auto isCurrent = [&] { return list && list->m_CountRequest == request; };
    co_await AwakeOrGone(list);
    if (!isCurrent()) co_return;

    const int before = list->_activeItemNum;
    // The surplus goes first, and a negative num empties the list. From 5 items to 3, two are
    // removed and items 0 to 2 are then reported; from 2 to 4, items 0 and 1 are reused and 2 and
    // 3 are made.
    for (int count = before; count > std::max(num, 0) && isCurrent(); --count) list->DoDecreaseActiveItemNum();

    const float budget = 1.f / Application::TargetFrameRate();
    float lastTime = Time::RealTime();
    for (int index = 0; index < num && isCurrent(); ++index) {
        Transform* item = index < before ? list->GetActiveItemByIndex(index) : list->DoIncreaseActiveItemNum();
        if (!item) co_return;
        itemCallback(item, index, param);
        if (Time::RealTime() - lastTime > budget) {
            lastTime = Time::RealTime();
            co_await NextFrame();
        }
    }
}

}  // namespace noxa
