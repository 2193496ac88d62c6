#include "engine/reflect/event.h"

#include "engine/reflect/message.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void StoredListener::Describe(TypeBuilder<StoredListener>& type) {
    type.Field("target", &StoredListener::target, Stored)
        .Field("method", &StoredListener::method, Stored)
        .Field("argument", &StoredListener::argument, Stored);
}

void StoredListener::Invoke(Varargs eventArgs) const {
    Object* receiver = target.Get();
    if (!receiver) return;
    const Varargs args = argument.IsNil() ? eventArgs : Varargs(&argument, 1);
    if (DeliverMessage(*receiver, method, args)) return;
    if (const auto* object = target.As<SceneObject>()) {
        for (Component* component : object->GetComponents<Component>()) {
            if (DeliverMessage(*component, method, args)) return;
        }
    }
    Log::Error("The listener {0} has no method \"{1}\"", receiver->Name(), method);
}

}  // namespace noxa
