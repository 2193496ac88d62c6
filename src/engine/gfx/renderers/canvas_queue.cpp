#include "engine/gfx/renderers/canvas_queue.h"

#include "engine/core/service.h"
#include "engine/gfx/pipeline/render_pipeline.h"

namespace noxa {
namespace {

struct Collectors {
    // Overlays are drawn even if there never is a camera.
    Collectors() { RenderPipeline::Start(); }

    Signal<CanvasQueue&> signal;
};

}  // namespace

Signal<CanvasQueue&>& CanvasQueue::Collecting() {
    return Service<Collectors>().signal;
}

}  // namespace noxa
