#pragma once

#include <memory>
#include <string>

namespace noxa {

/// The way into one platform's native layer.
class IMessageProxy {
public:
    /// That of the running platform; null for one without a native layer.
    static std::unique_ptr<IMessageProxy> ForPlatform();
    /// Gives the desktop's Java side a native layer, which grants every permission, knows the device's id and tells
    /// the notch's width in pixels from the setting "SafeAreaInsets" (the wider of its left and right). Like a
    /// phone's, it sends its notices to the objects "NativeProxy" and "NativeMsgRecive": Escape, which also stands
    /// for the phone's back button, is the back notice, and the window's low-memory event the memory warning. A
    /// notice for an object that is not there is lost, as on a phone.
    static void DefineDesktopStandIn();

    virtual ~IMessageProxy() = default;
    /// Blocks until the reply, which may be empty.
    virtual std::string GameToNative(const std::string& json) = 0;
    virtual std::string GetUDID() = 0;
};

}  // namespace noxa
