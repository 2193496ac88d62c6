/*
 * Turns the graphics of one sorting canvas into a single mesh with a submesh for each draw call.
 * Build walks the tree depth first, which is the drawing order, and hands clip, mask depth, group
 * and matrix down in a Context. Add drops what cannot be seen and lets RunFor choose a batch, and
 * WriteMesh appends the geometry once all batches are known. The run at an index holds the items
 * of the batch at that index; runs past the last batch are empty and wait to be used again.
 */
#include "engine/gui/canvas/canvas_batcher.h"

#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/graphics/graphic.h"
#include "engine/gui/graphics/mask.h"
#include "engine/gui/graphics/rect_mask.h"

namespace noxa {

namespace {

constexpr size_t kBlockSize = 32;
constexpr size_t kMostCallsBack = 32;
constexpr float kFlatness = 0.001f;
// What leaves the canvas's plane may cover anything, depending on the camera.
constexpr Rect kEverywhere{-1e9f, -1e9f, 2e9f, 2e9f};

Rect AreaOf(const Bounds& bounds) {
    return Rect::MinMax(Vector2(bounds.Min()), Vector2(bounds.Max()));
}

// Mesh and submesh are left out, since WriteMesh fills them in only after the batches are formed.
bool SameState(const CanvasBatch& a, const CanvasBatch& b) {
    return a.texture == b.texture && a.material == b.material && a.clipRect == b.clipRect && a.stencil == b.stencil &&
           a.alphaClip == b.alphaClip && a.writesColor == b.writesColor;
}

}  // namespace

void CanvasBatcher::Run::Add(const Item& item) {
    // A new block starts at items 0, 32, 64 and so on, with the item's own area, so that the union
    // below is not stretched by an empty rectangle.
    if (items.size() % kBlockSize == 0) blockAreas.push_back(item.area);
    Rect& block = blockAreas.back();
    block = Rect::MinMax(glm::min(block.Min(), item.area.Min()), glm::max(block.Max(), item.area.Max()));
    items.push_back(item);
}

bool CanvasBatcher::Run::Overlaps(const Rect& area) const {
    for (size_t block = 0; block < blockAreas.size(); ++block) {
        // A miss here spares testing up to 32 items; a hit proves nothing yet, as the block's area
        // also covers the gaps between them.
        if (!blockAreas[block].Overlaps(area)) continue;
        for (size_t i = block * kBlockSize; i < std::min((block + 1) * kBlockSize, items.size()); ++i) {
            if (items[i].area.Overlaps(area)) return true;
        }
    }
    return false;
}

void CanvasBatcher::Build(Canvas& canvas) {
    m_Canvas = &canvas;
    m_Channels = canvas.AdditionalShaderChannels() | canvas.RootCanvas().AdditionalShaderChannels();
    m_Batches.clear();
    m_PlainParents.clear();
    for (Run& run : m_Runs) {
        run.items.clear();
        run.blockAreas.clear();
    }
    // Starts with the group effect from above the canvas, because Visit combines the canvas's own
    // group itself.
    Visit(canvas.GetTransform(), {.group = CanvasGroup::EffectAt(canvas.GetTransform().Parent())});
    // Has to follow the walk, which still adds the channels of nested canvases; all vertices in
    // the mesh are written with the same set.
    WriteMesh();
}

bool CanvasBatcher::OrderChanged() const {
    return std::ranges::any_of(m_PlainParents, [](const auto& parent) {
        return parent.first && !std::ranges::equal(parent.first->Children(), parent.second);
    });
}

void CanvasBatcher::Release() {
    m_Batches.clear();
    if (m_Mesh) m_Mesh->Destroy();
}

Bounds CanvasBatcher::LocalBounds() const {
    return m_Mesh ? m_Mesh->GetBounds() : Bounds{};
}

void CanvasBatcher::Visit(const Transform& node, Context context) {
    // A transform reports its next change only once its world placement has been read.
    node.LocalToWorld();

    const SceneObject& object = node.Owner();
    if (const auto* group = FindEnabled<CanvasGroup>(object)) context.group = group->Combine(context.group);

    Graphic* graphic = FindEnabled<Graphic>(object);
    if (graphic && graphic->DrawsOnCanvas()) {
        graphic->m_DrawnBy = m_Canvas;
        // VisitMask visits the children itself, between its two draws of the shape, hence the
        // return.
        if (const auto* mask = FindEnabled<Mask>(object)) return VisitMask(*graphic, mask->ShowMaskGraphic(), context);

        Context own = context;
        // Drops the clip and the mask depth for this graphic alone; its children still get the
        // full context.
        if (!graphic->Maskable()) own = {context.toCanvas, context.group};
        Add(*graphic, own, {.stencil = own.maskDepth > 0 ? StencilState{own.maskDepth, Comparison::Equal} : StencilState{}});
    }
    VisitChildren(node, context);
}

void CanvasBatcher::VisitChildren(const Transform& node, const Context& context) {
    Context inner = context;
    const RectTransform* rect = RectTransform::Of(&node);
    // A single child has no order that could change, so only longer lists are remembered for
    // OrderChanged.
    if (!rect && node.ChildCount() > 1) {
        m_PlainParents.emplace_back(const_cast<Transform*>(&node), std::vector(node.Children().begin(), node.Children().end()));
    }
    if (rect && FindEnabled<RectMask>(node.Owner())) {
        const Rect& local = rect->GetRect();
        const Rect area = AreaOf(Bounds::MinMax({local.Min(), 0}, {local.Max(), 0}).Transformed(context.toCanvas));
        // Nested clips only shrink: 0 to 100 outside and 50 to 150 inside leave 50 to 100. Without
        // an outer clip the area is intersected with itself.
        inner.clip = Intersection(area, context.clip.value_or(area));
    }

    for (const Transform* child : node.Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        if (const auto* nested = child->Owner().GetComponent<Canvas>()) {
            // A disabled canvas hides its whole subtree, and an overriding one is drawn from its
            // own batcher.
            if (!nested->Enabled() || nested->OverrideSorting()) continue;
            m_Channels |= nested->AdditionalShaderChannels();
        }
        // Not from the world matrices, which lose precision far from the origin.
        inner.toCanvas = context.toCanvas * Trs(child->LocalPosition(), child->LocalRotation(), child->LocalScale());
        Visit(*child, inner);
    }
}

// The stencil buffer counts the masks that a pixel is inside of. A mask's shape raises it, and lowers it again once
// the children are drawn.
void CanvasBatcher::VisitMask(const Graphic& shape, bool shown, Context context) {
    const Context outer = context;
    // Inside one other mask the depth is 1: the shape raises pixels from 1 to 2, the children draw
    // where it is 2, and the last draw takes 2 back to 1.
    const StencilState enter{outer.maskDepth, Comparison::Equal, StencilOp::Increment};
    const bool entered = Add(shape, outer, {.alphaClip = true, .stencil = enter, .writesColor = shown});

    ++context.maskDepth;
    // Nothing raised the stencil, so an empty clip makes Add reject the children, while the walk
    // still reaches them.
    if (!entered) context.clip = Rect{};
    VisitChildren(shape.GetTransform(), context);

    const StencilState leave{context.maskDepth, Comparison::Equal, StencilOp::Decrement};
    if (entered) Add(shape, outer, {.alphaClip = true, .stencil = leave, .writesColor = false});
}

bool CanvasBatcher::Add(const Graphic& graphic, const Context& context, CanvasBatch call) {
    const Color tint = graphic.Tint().WithAlpha(graphic.Tint().a * context.group.alpha);
    if (tint.a <= 0 || graphic.Geometry().IndexCount() == 0) return false;

    const Bounds bounds = graphic.Geometry().GetBounds().Transformed(context.toCanvas);
    Rect area = AreaOf(bounds);
    if (context.clip) {
        area = Intersection(area, *context.clip);
        if (area.width == 0) return false;
    }
    // Tests the farthest that the graphic gets from the plane on either side. It comes after the
    // clipping, since the huge area that it sets stands for overlap with everything and not for a
    // visible size.
    if (std::abs(bounds.center.z) + bounds.extents.z > kFlatness && !m_Canvas->IsOverlay()) area = kEverywhere;

    call.material = graphic.GetMaterial();
    call.texture = graphic.MainTexture();
    call.clipRect = context.clip;
    m_Runs[RunFor(std::move(call), area)].Add({&graphic, context.toCanvas, tint, area});
    return true;
}

size_t CanvasBatcher::RunFor(CanvasBatch call, const Rect& area) {
    const size_t count = m_Batches.size();
    for (size_t back = 1; back <= std::min(count, kMostCallsBack); ++back) {
        // Joining an earlier batch draws the graphic before all later ones, so the search ends at
        // the first batch that it overlaps. State is compared first because overlap within one
        // batch is harmless: a run keeps its order. Two labels around an image can thus share a
        // call if the second label does not touch the image.
        if (SameState(m_Batches[count - back], call)) return count - back;
        if (m_Runs[count - back].Overlaps(area)) break;
    }
    m_Batches.push_back(std::move(call));
    if (m_Runs.size() == count) m_Runs.emplace_back();
    return count;
}

void CanvasBatcher::WriteMesh() {
    // The old mesh may stay as it is, because without batches nothing refers to it for drawing.
    if (m_Batches.empty()) return;
    if (!m_Mesh) m_Mesh = Create<Mesh>();
    MeshData& data = m_Mesh->Edit();
    data.Clear();

    for (size_t i = 0; i < m_Batches.size(); ++i) {
        const uint32_t firstIndex = data.indices.size();
        for (const Item& item : m_Runs[i].items) item.graphic->Geometry().AppendTo(data, item.toCanvas, item.tint, m_Channels);
        // Each submesh is one unbroken range of indices: runs of 6 and 12 give {0, 6} and {6, 12}.
        data.subMeshes.push_back({firstIndex, static_cast<uint32_t>(data.indices.size() - firstIndex)});
        m_Batches[i].mesh = m_Mesh;
        m_Batches[i].subMesh = static_cast<int>(i);
    }
}

}  // namespace noxa
