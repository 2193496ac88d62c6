#pragma once

#include <limits>

#include "engine/gui/ui_component.h"
#include "engine/reflect/function.h"

namespace noxa {

/// Keeps copies of one template under its object, of which the first so many are active.
class UIWidgetList final : public UiComponent {
public:
    static void Describe(TypeBuilder<UIWidgetList>& type);

    /// These three run `ListCountRoutines` on the panel manager, with the count clamped.
    void SetActiveItemNum(int num, Function callback = {}, Value param = {});
    void SetActiveItemNumEx(int num, Function itemCallback = {}, Value param = {});
    void IncreaseActiveItemNum(Function callback, Value param = {});

    /// These three work at once.
    void DoSetActiveItemNum(int num);
    /// A full list makes its oldest item the newest. Throws `Error` without a template.
    Transform* DoIncreaseActiveItemNum();
    void DoDecreaseActiveItemNum();
    /// Destroys the items.
    void Clear();

    int GetActiveItemNum() const { return _activeItemNum; }
    /// Any item that it holds, active or not; null for a bad index.
    Transform* GetActiveItemByIndex(int index) const;
    std::vector<Ref<SceneObject>> WidgeList() const { return _widgetList; }
    int MaxItemNum() const { return _maxItemNum; }
    /// Sets the count again, within the new bound.
    void SetMaxItemNum(int bound);

    Ref<SceneObject> _uiTemplate;
    bool _ifCacheItem = true;  ///< Whether surplus items are kept. If not, setting the count makes all items anew.
    int _activeItemNum = 0;
    bool _isAwaked = false;
    Routine coroutine;  ///< The latest count routine.

private:
    friend class ListCountRoutines;

    void OnCreate() override { _isAwaked = true; }
    void OnDestroy() override;

    int Clamped(int num) const { return std::max(std::min(num, _maxItemNum), 0); }
    void StopCount();
    Transform* Activate(int index);

    int _maxItemNum = std::numeric_limits<int>::max();
    std::vector<Ref<SceneObject>> _widgetList;
    uint32_t m_CountRequest = 0;  // Lets a routine that is stopped from inside its own callback notice at once.
};

}  // namespace noxa
