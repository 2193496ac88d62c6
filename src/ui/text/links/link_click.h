#pragma once

#include "engine/gui/events/pointer_event_data.h"
#include "engine/gui/rect_mapping.h"

namespace noxa {

/// The first link of which one of the `areas`, in the local space of `rect`, lies under a pointer; null if none does.
template <class Link>
const Link* LinkUnder(const PointerEventData& event, const RectTransform& rect, const std::vector<Link>& links,
                      std::vector<Rect> Link::*areas) {
    const auto point = RectMapping::ScreenPointToLocal(rect, event.position, event.PressEventCamera());
    if (!point) return nullptr;
    const auto found = std::ranges::find_if(links, [&](const Link& link) {
        return std::ranges::any_of(link.*areas, [&](const Rect& area) { return area.Contains(*point); });
    });
    return found != links.end() ? &*found : nullptr;
}

}  // namespace noxa
