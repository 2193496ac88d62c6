/*
 * Adds the list components, the virtual scroller and its two companion types to the registry it is
 * given. A new list type needs its header included here and its name in one of the calls.
 */
#include "ui/lists/types.h"

#include "engine/reflect/registry.h"
#include "ui/lists/scroll_view_exnten.h"
#include "ui/lists/ui_card_list.h"
#include "ui/lists/ui_page_view.h"
#include "ui/lists/ui_scroll_rect_extend.h"
#include "ui/lists/ui_virtual_scroller.h"
#include "ui/lists/ui_widget_list.h"
#include "ui/lists/ui_widget_list_ex.h"

namespace noxa {

void RegisterListTypes(TypeRegistry& registry) {
    registry.Add<UIWidgetList, UIWidgetListEx, UICardList, ScrollViewExnten, UIPageView, UIScrollRectExtend>();
    registry.Add<UIVirtualScroller, UIVirtualScrollerCellView, UIVirtualScrollerDiscretization>();
}

}  // namespace noxa
