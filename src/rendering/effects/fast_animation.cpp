/*
 * Runs baked animations from one manager. An animation prepares its bindings on creation; enabling
 * it puts it on the manager's list, which evaluates it at once, and from then on LateUpdate
 * advances it until it is disabled. Evaluation walks from transform groups to target groups to
 * binding groups, and passes over those that have finished until time 0 comes round again. Each
 * animation remembers its slot in the list, and the list and the slots must always agree.
 */
#include "rendering/effects/fast_animation.h"

#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"

namespace noxa {
namespace {

struct ManagerSlot {
    Ref<FastAnimationManager> instance;
};

}  // namespace

void FastAnimationTargetGroup::Describe(TypeBuilder<FastAnimationTargetGroup>& type) {
    type.Field("targetObject", &FastAnimationTargetGroup::targetObject, Stored)
        .Field("bindingGroups", &FastAnimationTargetGroup::bindingGroups, Stored);
}

void FastAnimationTransformGroup::Describe(TypeBuilder<FastAnimationTransformGroup>& type) {
    type.Field("alwaysUpdate", &FastAnimationTransformGroup::alwaysUpdate, Stored)
        .Field("transform", &FastAnimationTransformGroup::transform, Stored)
        .Field("targetGroups", &FastAnimationTransformGroup::targetGroups, Stored);
}

void AnimationClipInfo::Describe(TypeBuilder<AnimationClipInfo>& type) {
    type.Field("ClipGUID", &AnimationClipInfo::ClipGUID, Stored)
        .Field("AnimatorGUID", &AnimationClipInfo::AnimatorGUID, Stored)
        .Field("Target", &AnimationClipInfo::Target, Stored);
}

void FastAnimation::Describe(TypeBuilder<FastAnimation>& type) {
    using A = FastAnimation;
    type.Field("shared", &A::shared, Stored)
        .Field("selfGUID", &A::selfGUID, Stored)
        .Field("objectPool", &A::objectPool, Stored)
        .Field("curvePool", &A::curvePool, Stored)
        .Field("transformGroups", &A::transformGroups, Stored)
        .Field("Berecorded", &A::Berecorded, Stored)
        .Field("AnimationClipInfos", &A::AnimationClipInfos, Stored);
}

// The block belongs to a binding group of this animation, so it must not be used after the
// animation is gone.
PropertyBlock* FastAnimation::GetMaterialPropertyBlock(Transform* transform, PropertyBlock* fallback) {
    const auto found = m_TransToBlock.find(transform);
    return found == m_TransToBlock.end() ? fallback : found->second;
}

void FastAnimation::OnCreate() {
    const AnimationPass pass{*this, curvePool};
    for (FastAnimationTransformGroup& group : transformGroups) {
        // A group without a transform is left out of evaluation for good, as its bindings are
        // never prepared.
        group.prepared = static_cast<bool>(group.transform);
        if (!group.prepared) {
            Log::Info("transGroup.transform = null! Name = {0}", Name());
            continue;
        }
        // The maps keep the addresses of the group and of its block, so the groups must not be
        // added to or moved after this.
        m_TransToGroups.emplace(group.transform, &group);
        for (FastAnimationTargetGroup& target : group.targetGroups) {
            if (!target.targetObject) continue;
            for (FastAnimationBindingGroup& bindings : target.bindingGroups) {
                bindings.Prepare(pass, *target.targetObject);
                if (bindings.setterType != PropertySetterType::Material) continue;
                m_TransToBlock.emplace(group.transform, &bindings.propertyBlock);
            }
        }
    }
}

void FastAnimation::OnEnable() {
    animTime = 0;
    // There may be no manager, when the application is not playing or the manager has been
    // destroyed.
    if (auto* manager = FastAnimationManager::Instance()) manager->AddToUpdateList(*this);
}

void FastAnimation::OnDisable() {
    if (auto* manager = FastAnimationManager::Instance()) manager->RemoveFromUpdateList(*this);
}

/// A group's own object is not tested, because the animation may be what activates it.
void FastAnimation::TestVisibility() {
    for (FastAnimationTransformGroup& group : transformGroups) {
        bool visible = group.alwaysUpdate || group.transform;
        for (Transform* node = group.transform.Get(); visible && node && node != &GetTransform();) {
            node = node->Parent();
            // The nearest ancestor with a group answers for the rest of the way up. Its needUpdate
            // is current only if that group stands earlier in the list. Ancestors without a group
            // must be active themselves.
            if (const auto parentGroup = m_TransToGroups.find(node); parentGroup != m_TransToGroups.end()) {
                visible = parentGroup->second->needUpdate;
                break;
            }
            visible = !node || node->Owner().ActiveSelf();
        }
        group.needUpdate = visible;
    }
}

void FastAnimation::Evaluate(float time) {
    // One pass serves all groups, so a time that a looping binding has wrapped carries over to the
    // groups after it.
    AnimationPass pass{*this, curvePool, time};
    for (FastAnimationTransformGroup& group : transformGroups) {
        if (!group.prepared || (FastAnimationManager::CheckActiveState && !group.needUpdate)) continue;
        for (FastAnimationTargetGroup& target : group.targetGroups) {
            Object* object = target.targetObject.Get();
            if (!object || (pass.time > 0 && target.outTime)) continue;
            // Stays true only if every binding group has finished; the ones skipped below already
            // have.
            target.outTime = true;
            for (FastAnimationBindingGroup& bindings : target.bindingGroups) {
                if (pass.time > 0 && bindings.outTime) continue;
                bindings.Evaluate(pass, *object);
                target.outTime &= bindings.outTime;
            }
        }
    }
}

void FastAnimation::Advance() {
    // Shared animations follow the global clock and so run in step, whenever they were enabled.
    // Others use their own time, which moves on after evaluation, so that the first pass is at
    // exactly 0.
    Evaluate(shared ? Time::Now() : animTime);
    animTime += Time::Delta();
}

FastAnimationManager* FastAnimationManager::Instance() {
    Ref<FastAnimationManager>& instance = Service<ManagerSlot>().instance;
    // A manager that has been destroyed is not created again, so disabling animations during
    // shutdown does not bring up a new one.
    if (!instance && !instance.IsDestroyed() && Application::IsPlaying()) {
        SceneObject& object = SceneObject::Create("__FastAnimationManager");
        object.KeepAcrossScenes();
        instance = object.AddComponent<FastAnimationManager>();
    }
    return instance.Get();
}

void FastAnimationManager::AddToUpdateList(FastAnimation& animation) {
    if (animation.m_ListSlot >= 0) return;
    // The slot is set before the first evaluation, because a setter may disable this very
    // animation, and removing it needs the slot.
    animation.m_ListSlot = static_cast<int>(m_UpdatingAnimations.size());
    m_UpdatingAnimations.push_back(&animation);
    // Has to come before the evaluation, which reads needUpdate.
    if (CheckActiveState) animation.TestVisibility();
    // At time 0 every binding captures the values that no curve gives.
    animation.animTime = 0;
    // A shared animation would otherwise begin at the global time and miss the pass at 0.
    if (animation.shared) animation.Evaluate(0);
    animation.Advance();
}

void FastAnimationManager::RemoveFromUpdateList(FastAnimation& animation) {
    // The entry is only emptied, so the other slots stay right and a walk in progress can go on. A
    // second removal finds -1 and does nothing.
    if (const int slot = std::exchange(animation.m_ListSlot, -1); slot >= 0) m_UpdatingAnimations[slot] = nullptr;
}

void FastAnimationManager::LateUpdate() {
    // Emptied entries are dropped here, before the walk, and the slots are renumbered to match.
    if (std::erase(m_UpdatingAnimations, nullptr) > 0) {
        int slot = 0;
        for (FastAnimation* animation : m_UpdatingAnimations) animation->m_ListSlot = slot++;
    }
    // One that starts during the walk has just been evaluated.
    for (size_t i = 0, count = m_UpdatingAnimations.size(); i < count; ++i) {
        // The list is read by index each time, because a setter that enables an animation may make
        // it grow and move, and one that disables an animation leaves null.
        if (FastAnimation* animation = m_UpdatingAnimations[i]) RunLogged([&] { animation->Advance(); });
    }
}

}  // namespace noxa
