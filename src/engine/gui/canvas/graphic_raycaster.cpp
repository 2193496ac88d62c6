/*
 * Finds the graphics of a canvas under a screen point. `Raycast` rejects canvases that cannot be
 * hit or that an enclosing raycaster already handles, then lets a `HitSearch` walk the hierarchy
 * in drawing order and reverses what it found. Enabled raycasters also keep themselves in a shared
 * list.
 */
#include "engine/gui/canvas/graphic_raycaster.h"

#include "engine/core/service.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_group.h"
#include "engine/gui/graphics/graphic.h"
#include "engine/gui/graphics/mask.h"
#include "engine/gui/graphics/rect_mask.h"
#include "engine/gui/rect_mapping.h"

namespace noxa {

namespace {

// `OnEnable` appends and `OnDisable` erases, which keeps the list in order of enabling.
struct ActiveRaycasters {
    std::vector<Ref<GraphicRaycaster>> all;
};

/// One ray on its way through one canvas.
class HitSearch {
public:
    HitSearch(const GraphicRaycaster& raycaster, Vector2 screenPoint, std::vector<GraphicHit>& hits)
        : m_Raycaster(raycaster),
          m_Camera(raycaster.EventCamera()),
          m_Point(screenPoint),
          m_Ray(RectMapping::ScreenPointToRay(m_Camera, screenPoint)),
          m_Hits(hits) {}

    void Visit(const Transform& node) {
        if (auto* graphic = FindEnabled<Graphic>(node.Owner())) Test(*graphic);
        // A parent comes before its children and siblings go in order, so later visits lie on top.
        for (int i = 0; i < node.ChildCount(); ++i) {
            const Transform& child = node.Child(i);
            if (!child.Owner().ActiveSelf()) continue;
            const auto* nested = child.Owner().GetComponent<Canvas>();
            // A disabled nested canvas hides its whole subtree. One that overrides sorting is left
            // to its own raycaster, as its place in the drawing order is not given by the
            // hierarchy.
            if (!nested || (nested->Enabled() && !nested->OverrideSorting())) Visit(child);
        }
    }

private:
    void Test(Graphic& graphic) {
        // Counted before any test, so that graphics which are missed or are no targets still take
        // up a place in the order.
        const int depth = m_Depth++;
        if (!graphic.RaycastTarget()) return;
        const RectTransform& rect = graphic.GetRectTransform();
        const auto distance = RectMapping::Raycast(rect, m_Ray);
        if (!distance) return;
        // A rectangle faces the viewer when its forward axis points along the ray; a product of 0
        // means it is seen edge-on.
        if (m_Raycaster.ignoreReversedGraphics && glm::dot(m_Ray.direction, rect.Forward()) <= 0) return;
        if (!CanvasGroup::EffectAt(&rect).blocksRaycasts || !PassesFilters(graphic)) return;
        m_Hits.push_back({graphic, depth, m_Camera ? *distance : 0, m_Ray.PointAt(*distance)});
    }

    bool PassesFilters(const Graphic& graphic) const {
        bool passes = true;
        for (const Transform* node = &graphic.GetTransform(); node && passes; node = node->Parent()) {
            ForEachEnabled<RaycastFilter>(node->Owner(), [&](RaycastFilter& filter) {
                // A graphic that is not maskable ignores both kinds of mask but still obeys other
                // filters.
                const bool isMask = dynamic_cast<Mask*>(&filter) || dynamic_cast<RectMask*>(&filter);
                if (passes && (graphic.Maskable() || !isMask)) passes = filter.IsRaycastLocationValid(m_Point, m_Camera);
            });
            const auto* canvas = FindEnabled<Canvas>(node->Owner());
            // The filters on the overriding canvas itself have had their say by now; those further
            // up do not reach into it.
            if (canvas && canvas->OverrideSorting()) break;
        }
        return passes;
    }

    const GraphicRaycaster& m_Raycaster;
    // Must stay declared before `m_Ray`, whose initialiser reads it: members are initialised in
    // order of declaration.
    const Camera* m_Camera;
    Vector2 m_Point;
    Ray m_Ray;
    std::vector<GraphicHit>& m_Hits;
    int m_Depth = 0;
};

/// Whether the raycaster of an enclosing canvas reaches this one's graphics already.
bool IsCoveredFromAbove(const Canvas& canvas) {
    // Climbs canvas by canvas up to the one that sets the sorting, which is checked too. Without
    // this, a nested canvas with its own raycaster would report its graphics twice. A canvas that
    // sorts for itself skips the loop.
    for (const Canvas* inner = &canvas; inner != &canvas.SortingCanvas();) {
        inner = Canvas::Above(inner->GetTransform().Parent());
        if (FindEnabled<GraphicRaycaster>(inner->Owner())) return true;
    }
    return false;
}

}  // namespace

void GraphicRaycaster::Describe(TypeBuilder<GraphicRaycaster>& type) {
    type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics, Stored | Scripted);
}

const std::vector<Ref<GraphicRaycaster>>& GraphicRaycaster::All() {
    return Service<ActiveRaycasters>().all;
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return Owner().GetComponent<Canvas>();
}

Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<GraphicHit>& hits) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsShown() || IsCoveredFromAbove(*canvas)) return;
    if (!canvas->IsOverlay() && !canvas->EventCamera()) return;

    const size_t first = hits.size();
    HitSearch(*this, screenPoint, hits).Visit(GetTransform());
    // Turns round only the hits added here, so the caller's earlier ones keep their places.
    std::reverse(hits.begin() + first, hits.end());
}

void GraphicRaycaster::OnEnable() {
    Service<ActiveRaycasters>().all.emplace_back(this);
}

void GraphicRaycaster::OnDisable() {
    std::erase(Service<ActiveRaycasters>().all, this);
}

}  // namespace noxa
