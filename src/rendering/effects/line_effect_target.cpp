/*
 * Collects the positions of the live targets each frame and hands them to a line renderer as its
 * points. Scripts fill the list through SetTarget, which grows it through Expand; disabling can
 * empty the entries and redraws once, so that the old line does not stay.
 */
#include "rendering/effects/line_effect_target.h"

#include "engine/core/pool.h"
#include "engine/gfx/renderers/line_renderer.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

constexpr int kMostTargets = 10'000;

}  // namespace

void LineEffectTarget::Describe(TypeBuilder<LineEffectTarget>& type) {
    using L = LineEffectTarget;
    type.Field("_targetList", &L::_targetList, Stored | Scripted)
.Field("_lineRender", &L::_lineRender, Stored | Scripted)
.Field("_isClearTarget", &L::_isClearTarget, Stored | Scripted)
        .Method("UpdateEffect", &L::UpdateEffect, Scripted)
        .Method("Expand", [](L& self, Ref<SceneObject>, int curIdx) { self.Expand(curIdx); }, Scripted)
        .Method("CheckNeedExpand", &L::CheckNeedExpand, Scripted)
        .Method("SetTarget", &L::SetTarget, Scripted);
}

void LineEffectTarget::Start() {
    if (!_lineRender) _lineRender = Owner().GetComponent<LineRenderer>();
}

void LineEffectTarget::UpdateEffect() {
    if (!_lineRender) return;
    ScratchList<Vector3> points;
    for (const auto& target : _targetList) {
        if (target) points.push_back(target->GetTransform().Position());
    }
    // The count follows the live targets, so two live ones among five entries give a line of two
    // points, and none gives zero.
    _lineRender->SetPositionCount(static_cast<int>(points.size()));
    _lineRender->SetPositions(points);
}

void LineEffectTarget::Expand(int curIdx) {
    if (curIdx < 0 || curIdx >= kMostTargets) throw Error(Format("A line has no target {0}", curIdx));
    // The list is never shortened here. Index 4 on a list of two makes five entries, and
    // UpdateEffect skips those still empty.
    if (CheckNeedExpand(curIdx)) _targetList.resize(curIdx + 1);
}

void LineEffectTarget::SetTarget(Ref<SceneObject> target, int idx) {
    Expand(idx);
    _targetList[idx] = std::move(target);
}

void LineEffectTarget::OnDisable() {
    if (!_isClearTarget) return;
    // The entries are emptied but the length stays, so indices that scripts hold remain usable.
    std::ranges::fill(_targetList, nullptr);
    UpdateEffect();
}

}  // namespace noxa
