/*
 * Keeps a list of mesh draws that lasts until `Forget` drops them. Both public calls go through
 * `Add`, which copies matrices, options and properties into an entry, so the caller's own may go
 * away afterwards. Dropped entries stay allocated behind `count` and are filled again by later
 * draws.
 */
#include "engine/gfx/renderers/mesh_queue.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/service.h"
#include "engine/gfx/pipeline/render_pipeline.h"

namespace noxa {

/// Entries beyond `count` only keep their memory for the next frame.
struct MeshQueue::Store {
    // The first use of the queue, whichever call makes it, also starts the pipeline.
    Store() { RenderPipeline::Start(); }

    std::vector<std::unique_ptr<Entry>> entries;
    size_t count = 0;
};

void MeshQueue::Draw(Mesh& mesh, const Matrix4& toWorld, Material& material, const MeshDrawOptions& options) {
    // Set on each draw, because a reused entry still has the flag of its last use.
    Add(mesh, std::span(&toWorld, 1), material, options).instanced = false;
}

void MeshQueue::DrawInstanced(Mesh& mesh, std::span<const Matrix4> toWorld, Material& material,
                              const MeshDrawOptions& options) {
    if (toWorld.size() > kMaxInstances) {
        throw Error(Format("One draw takes at most {0} instances, not {1}", kMaxInstances, toWorld.size()));
    }
    // No instances means no entry; `Add` reads the first matrix without a check.
    if (!toWorld.empty()) Add(mesh, toWorld, material, options).instanced = true;
}

MeshQueue::Entry& MeshQueue::Add(Mesh& mesh, std::span<const Matrix4> toWorld, Material& material,
                                 const MeshDrawOptions& options) {
    Store& store = Service<Store>();
    if (store.count == store.entries.size()) store.entries.push_back(std::make_unique<Entry>());
    Entry& entry = *store.entries[store.count++];
    entry.mesh = mesh;
    entry.material = material;
    entry.options = options;
    entry.toWorld.assign(toWorld.begin(), toWorld.end());
    if (options.properties) entry.properties = *options.properties;
    // Points at the entry's own copy. Entries are held by pointer, so this address survives growth
    // of the list and the swaps in `Forget`.
    entry.options.properties = &entry.properties;
    entry.bounds = mesh.GetBounds().Transformed(toWorld[0]);
    for (const Matrix4& matrix : toWorld.subspan(1)) entry.bounds.Encapsulate(mesh.GetBounds().Transformed(matrix));
    return entry;
}

std::span<const std::unique_ptr<MeshQueue::Entry>> MeshQueue::Entries() {
    return std::span(Service<Store>().entries).first(Service<Store>().count);
}

void MeshQueue::Forget(const Camera* camera) {
    Store& store = Service<Store>();
    size_t kept = 0;
    for (size_t index = 0; index < store.count; ++index) {
        Entry& entry = *store.entries[index];
        if (camera && entry.options.camera != camera) {
            // Kept entries move to the front in their old order, and the dropped ones collect
            // behind them.
            std::swap(store.entries[kept++], store.entries[index]);
        } else {
            entry.mesh = nullptr;
            entry.material = nullptr;
            // `Add` leaves the properties alone when a draw brings none, so leftovers would show
            // up in a later draw.
            entry.properties.Clear();
        }
    }
    store.count = kept;
}

}  // namespace noxa
