#pragma once

#include "engine/core/service.h"
#include "engine/core/signal.h"
#include "engine/gui/ui_component.h"

namespace noxa {

class Canvas;
class CanvasQueue;
class Graphic;
class RectMask;

/// The canvases' phase of the frame: root canvases fit their displays, then layouts run, masks report, meshes are
/// rebuilt and canvases are batched. Each step touches only what was marked, so an idle interface costs next to
/// nothing.
class CanvasSystem {
public:
    /// Totals since start-up.
    struct Counters {
        uint64_t layouts = 0;
        uint64_t meshes = 0;
        uint64_t batchings = 0;
    };

    static CanvasSystem& Get() { return Service<CanvasSystem>(); }
    CanvasSystem();

    /// Everything up to the mesh rebuilds. A call from inside does nothing.
    void Rebuild();
    /// The whole phase.
    void PrepareFrame();

    /// Fires after the pending layouts have run, for controls that follow the size of their content.
    Signal<> laidOut;
    Counters counters;

private:
    friend class Canvas;
    friend class Graphic;
    friend class Layout;
    friend class RectMask;

    void RunLayouts();
    void RebuildMeshes();
    void Submit(CanvasQueue& queue) const;

    std::vector<Ref<Canvas>> m_Canvases;
    std::vector<Ref<RectMask>> m_Masks;
    std::vector<Ref<RectTransform>> m_DirtyLayouts;
    std::vector<Ref<Graphic>> m_DirtyGraphics;
    bool m_Rebuilding = false;
};

}  // namespace noxa
