/*
 * Describes the sorting components and writes sorting orders into mesh renderers. That happens at
 * two moments: when `UpdateQueue` is called, and when a `SetMeshSortingOrder` is created. The
 * values of `EffectSorter` are only described here, not applied.
 */
#include "rendering/effects/sorting.h"

#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void Describe(TypeBuilder<EffectSorter::EffectLayer>& type) {
    using enum EffectSorter::EffectLayer;
    type.Constant("Default", Default).Constant("Back", Back).Constant("Normal", Normal).Constant("Front", Front)
        .Constant("Cover", Cover).Constant("OverLay", OverLay);
}

void EffectSorter::Describe(TypeBuilder<EffectSorter>& type) {
    type.Field("_layer", &EffectSorter::_layer, Stored)
.Field("_baseOrder", &EffectSorter::_baseOrder, Stored);
}

void ParticleOrder::Describe(TypeBuilder<ParticleOrder>& type) {
    type.Field("_renderList", &ParticleOrder::_renderList, Stored)
.Field("_queueList", &ParticleOrder::_queueList, Stored).Method("UpdateQueue", &ParticleOrder::UpdateQueue, ByName);
}

void ParticleOrder::UpdateQueue() {
    // With three renderers and two orders, the third renderer keeps the order it had. An empty
    // slot is skipped but still uses up its index, so later pairs do not shift.
    for (size_t i = 0; i < std::min(_renderList.size(), _queueList.size()); ++i) {
        if (_renderList[i]) _renderList[i]->sortingOrder = _queueList[i];
    }
}

void SetMeshSortingOrder::Describe(TypeBuilder<SetMeshSortingOrder>& type) {
    type.Field("order", &SetMeshSortingOrder::order, Stored);
}

void SetMeshSortingOrder::OnCreate() {
    // Applied once; a later change of `order` does not reach the renderer from here.
    if (auto* renderer = Owner().GetComponent<MeshRenderer>()) renderer->sortingOrder = order;
}

}  // namespace noxa
