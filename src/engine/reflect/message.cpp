/*
 * Looks a name up on the receiver's type and calls the method or assigns the field, logging what
 * it throws.
 */
#include "engine/reflect/message.h"

#include "engine/core/log.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

bool DeliverMessage(Object& receiver, std::string_view name, Varargs args) {
    const Member* member = receiver.GetType().Find(name);
    if (!member || (!member->IsMethod() && args.size() != 1)) return false;
    try {
        if (member->IsMethod()) {
            // Resolve finds no overload for unsuitable arguments, and the method is then called
            // with none.
            member->Call(ToValue(receiver), member->Resolve(args) ? args : Varargs());
        } else {
            member->Set(ToValue(receiver), args.front());
        }
    } catch (const std::exception& error) {
        Log::Exception(error, Format("{0}.{1} on {2}", receiver.GetType().Name(), name, receiver.Name()));
    }
    return true;
}

}  // namespace noxa
