#pragma once

#include <vector>

#include "engine/scene/component.h"

// Components that say in which order an effect's renderers are drawn.
namespace noxa {

class MeshRenderer;

/// Records, for the content, which of the interface's sorting layers an effect belongs to.
class EffectSorter final : public Component {
public:
    enum class EffectLayer { Default, Back, Normal, Front, Cover, OverLay };

    static void Describe(TypeBuilder<EffectSorter>& type);

    EffectLayer _layer = EffectLayer::Default;
    int _baseOrder = 0;
};
void Describe(TypeBuilder<EffectSorter::EffectLayer>& type);

class ParticleOrder final : public Component {
public:
    static void Describe(TypeBuilder<ParticleOrder>& type);

    /// Gives each renderer the order at its index, as far as both lists go.
    void UpdateQueue();

    std::vector<Ref<MeshRenderer>> _renderList;
    std::vector<int> _queueList;
};

/// Gives its object's mesh renderer an order when it is created.
class SetMeshSortingOrder final : public Component {
public:
    static void Describe(TypeBuilder<SetMeshSortingOrder>& type);

    int order = 0;

private:
    void OnCreate() override;
};

}  // namespace noxa
