#pragma once

#include <memory>

#include "engine/gfx/device/screen.h"

namespace noxa {

/// A graphics context that is current on the main thread while it lives, with or without a window.
class Surface {
public:
    /// Both throw `Error` with the system's reason.
    static std::unique_ptr<Surface> OpenWindow(const Screen::Options& options);
    static std::unique_ptr<Surface> OpenHeadless();

    virtual ~Surface() = default;

    virtual SDL_Window* Window() const { return nullptr; }
    virtual void PumpEvents() {}
    virtual void Show(RenderTexture& /*picture*/) {}
    virtual void Resize(int /*width*/, int /*height*/) {}
    virtual void KeepAwake(bool /*awake*/) {}
};

}  // namespace noxa
