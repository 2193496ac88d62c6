#pragma once

#include "engine/reflect/event.h"

namespace noxa {

class LuaBehaviour;

/// What a panel's behaviour needs of the component that is registered as "PanelManager".
class IPanelHost {
public:
    /// Gives the behaviour's canvas the drawing order of that place in its layer.
    virtual void OnPanelSiblingIndexChanged(LuaBehaviour* behaviour, int siblingIndex, bool rebind) = 0;
    /// The sound of a bound button or toggle that has none of its own.
    virtual int DefaultClickSoundID() const = 0;

protected:
    ~IPanelHost() = default;
};

/// The events of `UIItemEvent`, which derives from this so that a panel's behaviour can bind them.
struct ItemEvents {
    Event<> onClick;
    /// True once the pointer has been held, false when it lets go after that.
    Event<bool> onLongpress;
};

/// The same for `UITouchInArea`.
struct TouchInAreaEvents {
    /// True for a press, false for a release.
    Event<bool> OnTouchInArea;
};

}  // namespace noxa
