/*
 * Finds which rectangles need a layout run, runs their controllers and combines the sizes that
 * sources ask for. `MarkForRebuild` climbs to the topmost group affected and queues it with the
 * `CanvasSystem`; `RunPending` later runs it through `ForceRebuildImmediate`. For each axis,
 * `Prepare` goes from the children up to gather sizes, then `Apply` goes from the parent down to
 * hand them out.
 */
#include "engine/gui/layout/layout.h"

#include "engine/core/scope_exit.h"
#include "engine/gui/canvas/canvas_system.h"

namespace noxa {

namespace {

bool HasController(const RectTransform& rect, bool placingChildrenOnly = false) {
    bool found = false;
    ForEachEnabled<LayoutController>(rect.Owner(), [&](const LayoutController& controller) {
        found |= !placingChildrenOnly || controller.PlacesChildren();
    });
    return found;
}

template <class Visit>
void ForEachControlledChild(const RectTransform& rect, Visit visit) {
    for (int i = 0; i < rect.ChildCount(); ++i) {
        RectTransform* child = RectTransform::Of(&rect.Child(i));
        // A child without an enabled controller ends the chain: nothing below it is visited from
        // here.
        if (child && child->Owner().ActiveSelf() && HasController(*child)) visit(*child);
    }
}

void Prepare(RectTransform& rect, Axis axis) {
    // Children go first, because a group measures them through the sizes that they store in this
    // step.
    ForEachControlledChild(rect, [axis](RectTransform& child) { Prepare(child, axis); });
    ForEachEnabled<LayoutController>(rect.Owner(), [axis](LayoutController& each) { each.PrepareLayout(axis); });
}

void Apply(RectTransform& rect, Axis axis) {
    // Controllers that size the object run before those that place children, which need its final
    // size.
    for (const bool placesChildren : {false, true}) {
        ForEachEnabled<LayoutController>(rect.Owner(), [&](LayoutController& controller) {
            if (controller.PlacesChildren() == placesChildren) controller.ApplyLayout(axis);
        });
    }
    // Children follow once the parent has set their sizes, which their own placing depends on.
    ForEachControlledChild(rect, [axis](RectTransform& child) { Apply(child, axis); });
}

/// One of the three sizes, as the sources vote on it.
struct Wish {
    void Offer(float size, int offeredPriority) {
        // A negative size is no vote, so a source can decide one size and leave the others open.
        if (size < 0 || offeredPriority < priority) return;
        // Equal priorities take the larger size; a higher one replaces it even if smaller. After
        // 40 at priority 0, an offer of 30 at 1 gives 30, and a later 50 at 0 is ignored.
        value = offeredPriority > priority ? size : std::max(value, size);
        priority = offeredPriority;
    }

    float value = 0;
    // The lowest value there is, so the first real offer is accepted at any priority.
    int priority = std::numeric_limits<int>::min();
};

}  // namespace

void Layout::Describe(TypeBuilder<Layout>& type) {
    type.Static("MarkForRebuild", &Layout::MarkForRebuild, Scripted)
        .Static("ForceRebuildImmediate", &Layout::ForceRebuildImmediate, Scripted)
        .Static("GetPreferredWidth", [](RectTransform& rect) { return Measure(rect, Axis::Horizontal).preferred; }, Scripted)
        .Static("GetPreferredHeight", [](RectTransform& rect) { return Measure(rect, Axis::Vertical).preferred; }, Scripted);
}

void Layout::MarkForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    while (RectTransform* parent = RectTransform::Of(root->Parent())) {
        // Only a parent that places its children is affected by this rectangle, so the climb stops
        // at the first that does not.
        if (!HasController(*parent, true)) break;
        root = parent;
    }
    // The flag keeps a root from being queued twice.
    if (root->m_LayoutPending || !root->Owner().ActiveInHierarchy() || !HasController(*root)) return;
    root->m_LayoutPending = true;
    CanvasSystem::Get().m_DirtyLayouts.emplace_back(root);
}

void Layout::ForceRebuildImmediate(RectTransform& rect) {
    // Widths are applied throughout before heights are prepared, so a height may depend on the
    // width.
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        Prepare(rect, axis);
        Apply(rect, axis);
    }
    ++CanvasSystem::Get().counters.layouts;
}

void Layout::RunPending(RectTransform& root) {
    // It stays pending while it runs, so that its own changes do not mark it again.
    const ScopeExit done([&] { root.m_LayoutPending = false; });
    // The root may have been deactivated since it was marked.
    if (root.Owner().ActiveInHierarchy()) ForceRebuildImmediate(root);
}

LayoutSize Layout::Measure(const RectTransform& rect, Axis axis) {
    Wish min, preferred, flexible;
    ForEachEnabled<LayoutSource>(rect.Owner(), [&](LayoutSource& source) {
        const LayoutSize size = source.MeasureLayout(axis);
        const int priority = source.LayoutPriority();
        min.Offer(size.min, priority);
        preferred.Offer(size.preferred, priority);
        flexible.Offer(size.flexible, priority);
    });
    // A higher priority may set a minimum above the preferred size, so the latter is raised to
    // match.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

}  // namespace noxa
