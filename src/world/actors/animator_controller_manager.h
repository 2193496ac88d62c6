#pragma once

#include <string>

#include "engine/reflect/function.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class Animator;

/// Loads animation controllers from bundles for the scripts. The framework creates it as it starts.
class AS_AnimatorControllerManager final : public Component {
public:
    static void Describe(TypeBuilder<AS_AnimatorControllerManager>& type);

    /// Makes the instance, which outlives scenes, unless there is one.
    static void Create();
    static Ref<AS_AnimatorControllerManager> Instance();

    /// Puts the controller on the animator, if that still exists, and then calls back with it and with `param`.
    void DoLoadAnimatorController(Ref<Animator> animator, const std::string& bundleName, const std::string& assetName,
                                  Function callBack, Value param);
    /// Gives back one load.
    void ReleaseAnimatorController(const std::string& bundleName, const std::string& assetName);
};

}  // namespace noxa
