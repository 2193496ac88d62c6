/*
 * Measures two costs of scene objects. One row steps ten thousand objects with a counting
 * component and compares that with the same number of plain virtual calls. The other clones,
 * activates, destroys and steps a tree, and compares the time per object of a large tree with that
 * of a small one.
 */
#include "engine/scene/template.h"
#include "harness.h"
#include "support/test_engine.h"

namespace noxa::bench {
namespace {

class Mover final : public Component {
public:
    static void Describe(TypeBuilder<Mover>& type) {
        type.Field("speed", &Mover::speed, Stored).Field("target", &Mover::target, Stored);
    }
    float speed = 1;
    Ref<Transform> target;

private:
    void Update() override { speed += 1; }
};

class Idler final : public Component {};

struct PlainMover {
    virtual ~PlainMover() = default;
    virtual void Update() = 0;
};

template <int Step>
struct Stepper final : PlainMover {
    void Update() override { speed += Step; }
    float speed = 1;
};

BENCH_ROW(frame_update, 2) {
    constexpr int kCount = 10'000;
    test::TestEngine engine;
    std::vector<std::unique_ptr<PlainMover>> plain;
    for (int i = 0; i < kCount; ++i) {
        SceneObject& object = SceneObject::Create();
        object.AddComponent<Mover>();
        object.AddComponent<Idler>();
        // A second kind, so that the compiler cannot know whom it calls.
        i == 0 ? plain.push_back(std::make_unique<Stepper<2>>()) : plain.push_back(std::make_unique<Stepper<1>>());
    }
    engine.Step(3);
    Require(CountAllocations([&] { engine.Step(); }) == 0, "a frame allocates nothing");
    return Compare([&] { engine.Step(); },
                   [&] {
                       for (const auto& mover : plain) mover->Update();
                   },
                   200);
}

// Each node has up to eight children: nodes 1 to 8 hang under node 0, and node 9 under node (9 -
// 1) / 8 = 1. A parent is made before its children, so its entry in the list exists by then.
SceneObject& MakeTree(int count) {
    std::vector<Transform*> nodes;
    for (int i = 0; i < count; ++i) {
        SceneObject& object = SceneObject::Create("Node", i == 0 ? nullptr : nodes[(i - 1) / 8]);
        // Gives the clone references within the tree to carry over, not just objects.
        object.AddComponent<Mover>().target = object.GetTransform().Parent();
        nodes.push_back(&object.GetTransform());
    }
    return nodes.front()->Owner();
}

BENCH_ROW(clone_scaling, 2) {
    test::TestEngine engine;
    const auto perObject = [&](int count, int runs) {
        SceneObject& tree = MakeTree(count);
        // The source stays inactive while its clones are switched on, and the small tree is still
        // there, inactive, when the large one is measured.
        tree.SetActive(false);
        const auto cloneAndDestroy = [&] {
            SceneObject& clone = Instantiate(tree);
            clone.SetActive(true);
            clone.DestroyImmediate();
            engine.Step();
        };
        // Per object, so a ratio of 1 means that cloning grows in step with the size of the tree.
        return Best(cloneAndDestroy, runs) / count;
    };
    const double small = perObject(100, 300);
    return {perObject(10'000, 15), small};
}

}  // namespace
}  // namespace noxa::bench
