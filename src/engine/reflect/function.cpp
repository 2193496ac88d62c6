#include "engine/reflect/function.h"

namespace noxa {

Fit ValueTraits<Function>::FitOf(const Value& value) {
    const auto* script = value.Peek<std::shared_ptr<ScriptObject>>();
    return script && (*script)->IsFunction() ? Fit::Exact : value.IsNil() ? Fit::Converted : Fit::None;
}

Value ValueTraits<Function>::To(const Function& function) {
    return function ? Value(function.m_Function) : Value();
}

Function ValueTraits<Function>::From(const Value& value) {
    if (FitOf(value) == Fit::None) detail::ThrowMismatch(slot, value);
    return value.IsNil() ? Function() : Function(*value.Peek<std::shared_ptr<ScriptObject>>());
}

}  // namespace noxa
