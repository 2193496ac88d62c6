#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_object.h"
#include "rendering/effects/baked_binding.h"

namespace noxa {

/// All that is animated on one object, component or renderer.
struct FastAnimationTargetGroup {
    static void Describe(TypeBuilder<FastAnimationTargetGroup>& type);

    Ref<Object> targetObject;
    std::vector<FastAnimationBindingGroup> bindingGroups;
    bool outTime = false;  ///< Every binding has finished.
};

/// The targets that sit on one transform.
struct FastAnimationTransformGroup {
    static void Describe(TypeBuilder<FastAnimationTransformGroup>& type);

    bool alwaysUpdate = false;
    Ref<Transform> transform;
    std::vector<FastAnimationTargetGroup> targetGroups;
    bool needUpdate = false;  ///< Whether its ancestors were active at the start.
    bool prepared = false;
};

/// What the baking tool keeps of a clip; playing does not read it.
struct AnimationClipInfo {
    static void Describe(TypeBuilder<AnimationClipInfo>& type);

    std::string ClipGUID;
    std::string AnimatorGUID;
    Ref<SceneObject> Target;
};

/// An effect's clips, baked into curves that are written straight into their targets, which costs far less than an
/// animator. Material values go through property blocks, so no material is copied. It plays while it is enabled, from
/// time 0 each time.
class FastAnimation final : public Component {
public:
    static void Describe(TypeBuilder<FastAnimation>& type);

    /// The block that it hands to a transform's renderer, into which the caller may write further values; `fallback`
    /// if it animates no material there.
    PropertyBlock* GetMaterialPropertyBlock(Transform* transform, PropertyBlock* fallback);

    bool shared = false;  ///< Runs on the game's clock, so that all copies are in phase.
    std::vector<AnimationCurve> curvePool;
    std::vector<FastAnimationTransformGroup> transformGroups;
    float animTime = 0;

    // The baking tool's own.
    std::string selfGUID;
    std::vector<Ref<Object>> objectPool;
    bool Berecorded = false;
    std::vector<AnimationClipInfo> AnimationClipInfos;

private:
    friend class FastAnimationManager;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { m_TransToBlock.clear(); }

    void TestVisibility();
    void Evaluate(float time);
    void Advance();

    // Both point into `transformGroups`, which does not change once the component is created.
    std::unordered_map<Ref<Transform>, PropertyBlock*> m_TransToBlock;
    std::unordered_map<Ref<Transform>, const FastAnimationTransformGroup*> m_TransToGroups;
    int m_ListSlot = -1;
};

/// Evaluates the playing animations after all updates, in the order in which they started.
class FastAnimationManager final : public Component {
public:
    /// Made on first use; null once one has been destroyed, which happens as the application ends.
    static FastAnimationManager* Instance();

    /// Whether groups under objects that are inactive at the start are left out.
    static inline bool CheckActiveState = true;

    /// Both may be called while the animations are being evaluated.
    void AddToUpdateList(FastAnimation& animation);
    void RemoveFromUpdateList(FastAnimation& animation);

private:
    void LateUpdate() override;

    std::vector<FastAnimation*> m_UpdatingAnimations;  // Null where one has left, until the next frame.
};

}  // namespace noxa
