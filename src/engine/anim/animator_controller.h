#pragma once

#include <optional>

#include "engine/anim/animation_clip.h"

namespace noxa {

/// A state machine of clips, shared by the `Animator`s that run it. The first state is where they begin.
class AnimatorController final : public Asset {
public:
    /// A trigger is a flag that the transition which it allows clears again.
    enum class ParameterKind { Float, Int, Bool, Trigger };
    enum class Test { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        static void Describe(TypeBuilder<Parameter>& type);

        std::string name;
        ParameterKind kind = ParameterKind::Bool;
        float value = 0;  ///< At the start.
    };

    struct Condition {
        static void Describe(TypeBuilder<Condition>& type);

        bool Holds(double value) const;

        std::string parameter;
        Test test = Test::If;
        float threshold = 0;
    };

    /// Is taken when all its conditions hold and its exit time, if it has one, has come.
    struct Transition {
        static void Describe(TypeBuilder<Transition>& type);

        std::string to;
        std::vector<Condition> conditions;
        float duration = 0.15f;  ///< Of the cross-fade, in seconds.
        /// In lengths of the clip. One below 1 comes again in each round of a looping clip.
        std::optional<float> exitTime;
    };

    struct State {
        static void Describe(TypeBuilder<State>& type);

        std::string name;
        Ref<AnimationClip> clip;
        float speed = 1;
        std::string speedParameter;  ///< A float that multiplies the speed.
        std::vector<Transition> transitions;
    };

    static void Describe(TypeBuilder<AnimatorController>& type);

    std::optional<size_t> FindState(std::string_view name) const;

    std::vector<Parameter> parameters;
    std::vector<State> states;
    /// Transitions that are tried first, from every state but the one that they lead to.
    std::vector<Transition> anyState;

private:
    /// Throws `Error` for a name that leads nowhere.
    void Check() const;
    void Check(const Transition& transition) const;
    void CheckParameter(const std::string& name) const;
};

void Describe(TypeBuilder<AnimatorController::ParameterKind>& type);
void Describe(TypeBuilder<AnimatorController::Test>& type);

}  // namespace noxa
