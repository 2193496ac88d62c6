#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace noxa {

class LineRenderer;

/// Runs a line through the targets that are alive, in the order of their list.
class LineEffectTarget final : public Component {
public:
    static void Describe(TypeBuilder<LineEffectTarget>& type);

    void UpdateEffect();
    bool CheckNeedExpand(int curIdx) const { return curIdx >= std::ssize(_targetList); }
    /// These two add empty entries as needed, and throw `Error` for a negative or an absurd index.
    void Expand(int curIdx);
    void SetTarget(Ref<SceneObject> target, int idx);

    std::vector<Ref<SceneObject>> _targetList;
    Ref<LineRenderer> _lineRender;  ///< Empty: that of its object.
    bool _isClearTarget = true;     ///< Disabling it empties every entry.

private:
    void Start() override;
    void Update() override { UpdateEffect(); }
    void OnDisable() override;
};

}  // namespace noxa
