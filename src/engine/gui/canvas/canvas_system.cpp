#include "engine/gui/canvas/canvas_system.h"

#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/core/scope_exit.h"
#include "engine/gfx/renderers/canvas_queue.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/graphics/graphic.h"
#include "engine/gui/graphics/rect_mask.h"
#include "engine/gui/layout/layout.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

// Work may cause more work: a layout resizes an unrelated one, a glyph moves the others. What still keeps coming
// after so many rounds waits for the next frame, so that a cycle cannot hang the client.
constexpr int kMostRounds = 8;

int DepthOf(const Transform* transform) {
    return transform ? 1 + DepthOf(transform->Parent()) : 0;
}

/// Visits the live members of a list that the visits may change.
template <class T, class Visit>
void ForEachLive(const std::vector<Ref<T>>& list, Visit visit) {
    ScratchList<T*> members;
    for (const Ref<T>& each : list) members.push_back(each.Get());
    for (T* member : members) {
        if (member && member->IsAlive()) RunLogged([&] { visit(*member); }, "the canvases' update");
    }
}

}  // namespace

CanvasSystem::CanvasSystem() {
    Application::On(Phase::Canvases).Connect([this] { PrepareFrame(); });
    CanvasQueue::Collecting().Connect([this](CanvasQueue& queue) { Submit(queue); });
}

void CanvasSystem::Rebuild() {
    if (std::exchange(m_Rebuilding, true)) return;
    const ScopeExit done([this] { m_Rebuilding = false; });

    ForEachLive(m_Canvases, [](Canvas& canvas) { canvas.FitToDisplay(); });
    RunLayouts();
    laidOut.Fire();
    RunLayouts();
    ForEachLive(m_Masks, [](RectMask& mask) { mask.Report(); });
    RebuildMeshes();
}

void CanvasSystem::PrepareFrame() {
    Rebuild();
    ForEachLive(m_Canvases, [](Canvas& canvas) { canvas.Batch(); });
}

void CanvasSystem::RunLayouts() {
    for (int round = 0; round < kMostRounds && !m_DirtyLayouts.empty(); ++round) {
        ScratchList<Ref<RectTransform>> roots;
        roots.swap(m_DirtyLayouts);
        // Outer ones first: they size the inner ones.
        std::ranges::stable_sort(roots, {}, [](const Ref<RectTransform>& root) { return DepthOf(root.Get()); });
        ForEachLive(roots, &Layout::RunPending);
    }
}

void CanvasSystem::RebuildMeshes() {
    for (int round = 0; round < kMostRounds && !m_DirtyGraphics.empty(); ++round) {
        ScratchList<Ref<Graphic>> graphics;
        graphics.swap(m_DirtyGraphics);
        ForEachLive(graphics, [](Graphic& graphic) {
            if (graphic.VerticesDirty()) graphic.ForceMeshUpdate();
        });
    }
}

void CanvasSystem::Submit(CanvasQueue& queue) const {
    for (const Ref<Canvas>& canvas : m_Canvases) {
        if (canvas) canvas->Submit(queue);
    }
}

}  // namespace noxa
