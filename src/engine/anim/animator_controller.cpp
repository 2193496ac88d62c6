/*
 * Describes how a controller is stored, decides whether a condition holds, and checks that the
 * names inside a controller lead somewhere. Transitions and conditions refer to states and
 * parameters by text, so loading ends with `Check`, which throws at the first name that is not
 * found. After that, `FindState` turns a transition's target into an index, and `Holds` judges a
 * parameter's value that its caller has looked up.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void Describe(TypeBuilder<AnimatorController::ParameterKind>& type) {
    using enum AnimatorController::ParameterKind;
    type.Constant("Float", Float).Constant("Int", Int).Constant("Bool", Bool).Constant("Trigger", Trigger);
}

void Describe(TypeBuilder<AnimatorController::Test>& type) {
    using enum AnimatorController::Test;
    type.Constant("If", If).Constant("IfNot", IfNot).Constant("Greater", Greater).Constant("Less", Less);
    type.Constant("Equals", Equals).Constant("NotEqual", NotEqual);
}

void AnimatorController::Parameter::Describe(TypeBuilder<Parameter>& type) {
    type.Field("name", &Parameter::name, Stored)
        .Field("kind", &Parameter::kind, Stored)
        .Field("value", &Parameter::value, Stored);
}

void AnimatorController::Condition::Describe(TypeBuilder<Condition>& type) {
    type.Field("parameter", &Condition::parameter, Stored)
        .Field("test", &Condition::test, Stored)
        .Field("threshold", &Condition::threshold, Stored);
}

// Every kind of parameter arrives as a double. `If` takes any value but 0 as set and ignores the
// threshold. Equality has no tolerance, so it suits whole numbers: with a threshold of 3, 3.001 is
// not equal.
bool AnimatorController::Condition::Holds(double value) const {
    switch (test) {
        case Test::If: return value != 0;
        case Test::IfNot: return value == 0;
        case Test::Greater: return value > threshold;
        case Test::Less: return value < threshold;
        case Test::Equals: return value == threshold;
        case Test::NotEqual: return value != threshold;
    }
    // Reached only if `test` holds a number outside the enumeration.
    return false;
}

void AnimatorController::Transition::Describe(TypeBuilder<Transition>& type) {
    type.Field("to", &Transition::to, Stored)
        .Field("conditions", &Transition::conditions, Stored)
        .Field("duration", &Transition::duration, Stored)
        .Field("exitTime", &Transition::exitTime, Stored);
}

void AnimatorController::State::Describe(TypeBuilder<State>& type) {
    type.Field("name", &State::name, Stored)
        .Field("clip", &State::clip, Stored)
        .Field("speed", &State::speed, Stored)
        .Field("speedParameter", &State::speedParameter, Stored)
        .Field("transitions", &State::transitions, Stored);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    // The lambda at the end picks the `Check` without arguments from the two of that name.
    type.Field("parameters", &AnimatorController::parameters, Stored)
        .Field("states", &AnimatorController::states, Stored)
        .Field("anyState", &AnimatorController::anyState, Stored)
        .AfterLoad([](const AnimatorController& controller) { controller.Check(); });
}

// The first of several states with one name wins, and an unknown name gives no index.
std::optional<size_t> AnimatorController::FindState(std::string_view name) const {
    const auto found = std::ranges::find(states, name, &State::name);
    return found == states.end() ? std::nullopt : std::optional<size_t>(found - states.begin());
}

void AnimatorController::Check() const {
    for (const State& state : states) {
        // An empty name means that the state's speed depends on no parameter.
        if (!state.speedParameter.empty()) CheckParameter(state.speedParameter);
        for (const Transition& transition : state.transitions) Check(transition);
    }
    for (const Transition& transition : anyState) Check(transition);
}

void AnimatorController::Check(const Transition& transition) const {
    if (!FindState(transition.to)) throw Error(Format("The controller has no state \"{0}\"", transition.to));
    for (const Condition& condition : transition.conditions) CheckParameter(condition.parameter);
}

// `Animator` reads an unknown parameter as 0, so a misspelt name would not show while playing: an
// `If` on it would simply never hold.
void AnimatorController::CheckParameter(const std::string& name) const {
    if (std::ranges::find(parameters, name, &Parameter::name) == parameters.end()) {
        throw Error(Format("The controller has no parameter \"{0}\"", name));
    }
}

}  // namespace noxa
