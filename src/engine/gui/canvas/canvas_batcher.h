#pragma once

#include "engine/gfx/renderers/canvas_queue.h"
#include "engine/gui/canvas/canvas_group.h"

namespace noxa {

class Canvas;
class Graphic;

/// Turns the graphics of one canvas into one mesh, in the canvas's local space, and the draw calls over it.
///
/// A graphic joins the latest earlier call with its material, texture and masking, unless something drawn since then
/// overlaps it. So a grid of icons with captions takes two calls, and looks as if it were drawn in hierarchy order.
class CanvasBatcher {
public:
    void Build(Canvas& canvas);
    /// Whether the children of a plain transform were reordered since; unlike a rectangle, it does not report that.
    bool OrderChanged() const;
    /// Destroys the mesh.
    void Release();

    std::span<const CanvasBatch> Batches() const { return m_Batches; }
    Bounds LocalBounds() const;

private:
    /// What an object inherits from those above it.
    struct Context {
        Matrix4 toCanvas;
        CanvasGroup::Effect group;
        std::optional<Rect> clip;
        uint8_t maskDepth = 0;
    };

    struct Item {
        const Graphic* graphic;
        Matrix4 toCanvas;
        Color tint;
        Rect area;  // What it covers of the canvas's plane.
    };

    /// The items of one call.
    struct Run {
        void Add(const Item& item);
        bool Overlaps(const Rect& area) const;

        std::vector<Item> items;
        std::vector<Rect> blockAreas;  // Around each `kBlockSize` items, to rule most of them out at once.
    };

    void Visit(const Transform& node, Context context);
    void VisitChildren(const Transform& node, const Context& context);
    void VisitMask(const Graphic& shape, bool shown, Context context);
    /// Answers false if nothing of the graphic would show.
    bool Add(const Graphic& graphic, const Context& context, CanvasBatch call);
    size_t RunFor(CanvasBatch call, const Rect& area);
    void WriteMesh();

    Canvas* m_Canvas = nullptr;  // Only during `Build`.
    int m_Channels = 0;
    Ref<Mesh> m_Mesh;
    std::vector<std::pair<Ref<Transform>, std::vector<Transform*>>> m_PlainParents;  // With their children.
    std::vector<CanvasBatch> m_Batches;
    std::vector<Run> m_Runs;  // One for each batch, and spare ones that keep their memory.
};

}  // namespace noxa
