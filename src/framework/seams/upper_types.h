#pragma once

#include "engine/reflect/registry.h"

namespace noxa {

/// Classes of higher layers that the framework makes or calls by their registered names. In a program without that
/// layer they are missing, and the framework goes on without them.
struct UpperTypes {
    static constexpr const char* kPanelManager = "PanelManager";
    /// With the member "pointerDownSound".
    static constexpr const char* kClickSound = "UISound";
    /// With the methods "DoStart" and "SetABC".
    static constexpr const char* kGravity = "GravitySimulation";
    /// These two with the static "Create".
    static constexpr const char* kNativeReceiver = "NativeMsgRecive";
    static constexpr const char* kAnimatorControllers = "AS_AnimatorControllerManager";
    /// With the static "DefaultSprite", the placeholder of every image, which is made when it is first asked for.
    static constexpr const char* kSpriteManager = "AS_SpriteManager";

    static const Type* Find(const char* name) { return TypeRegistry::Get().Find(name); }

    /// Throws if the class lacks it, so that a renamed member does not go unnoticed.
    static const Member& MemberOf(const Type& type, std::string_view name) {
        const Member* member = type.Find(name);
        if (!member) throw Error(type.Name() + " does not describe its member " + std::string(name));
        return *member;
    }
};

}  // namespace noxa
