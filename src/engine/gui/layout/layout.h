#pragma once

#include "engine/gui/ui_component.h"

namespace noxa {

/// The room that something asks for along one axis. A negative value expresses no wish.
struct LayoutSize {
    float min = -1;
    float preferred = -1;
    float flexible = -1;  ///< Its weight when spare room is shared out.
};

/// A component that implements this tells layouts how large its object wants to be. Widths are settled before
/// heights are asked for.
class LayoutSource {
public:
    virtual LayoutSize MeasureLayout(Axis axis) = 0;
    /// Among the sources of one object, the highest priority with a wish decides.
    virtual int LayoutPriority() const { return 0; }

protected:
    ~LayoutSource() = default;
};

/// A component that implements this sizes its own rectangle or places its children when a layout runs.
class LayoutController {
public:
    /// Runs for the children before their parent, ahead of `ApplyLayout`.
    virtual void PrepareLayout(Axis /*axis*/) {}
    /// Runs for a parent before its children; on one object, those that size it go first.
    virtual void ApplyLayout(Axis axis) = 0;
    virtual bool PlacesChildren() const { return false; }

protected:
    ~LayoutController() = default;
};

/// Runs layouts, and measures rectangles for them.
class Layout {
public:
    static void Describe(TypeBuilder<Layout>& type);

    /// Has the layout that a rectangle takes part in run before the frame is drawn.
    static void MarkForRebuild(RectTransform& rect);
    /// Runs the controllers of a rectangle, and of the unbroken chain of those below it, now.
    static void ForceRebuildImmediate(RectTransform& rect);

    /// What the sources on a rectangle ask for together: nothing is negative, and `preferred` is at least `min`.
    static LayoutSize Measure(const RectTransform& rect, Axis axis);

private:
    friend class CanvasSystem;

    static void RunPending(RectTransform& root);
};

}  // namespace noxa
