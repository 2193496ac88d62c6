#pragma once

#include "ui/lists/ui_widget_list.h"

namespace noxa {

/// Changes a list's count over frames. The routines run on `host`, the panel manager, so they go on while the list is
/// hidden; they wait until it has been created, and end with it.
///
/// Each request cancels the list's pending `Set` or `SetEach`, whose function is then never called. Nothing cancels an
/// `Increase`.
class ListCountRoutines {
public:
    /// In the next frame; then `callback(param)`.
    static void Set(Component& host, UIWidgetList& list, int num, Function callback, Value param);
    /// From now, calling `itemCallback(item, index, param)` for as many items a frame as fit into a frame's time.
    static void SetEach(Component& host, UIWidgetList& list, int num, Function itemCallback, Value param);
    /// In the next frame; then `callback(item, index, param)`.
    static void Increase(Component& host, UIWidgetList& list, Function callback, Value param);

private:
    static Routine RunSetEach(Ref<UIWidgetList> list, int num, Function itemCallback, Value param);
    static void Replace(Component& host, UIWidgetList& list, Routine routine);
};

}  // namespace noxa
