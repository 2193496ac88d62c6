/*
 * Gives the engine an OpenGL ES context with neither window nor surface, so pixels can go only
 * into framebuffer objects. `Surface::OpenHeadless` hands the object over once its context is
 * current, and throws otherwise.
 */
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/gfx/device/surface.h"

namespace noxa {
namespace {

class HeadlessSurface final : public Surface {
public:
    HeadlessSurface() : m_Display(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)) {}

    ~HeadlessSurface() override {
        // A context that is still current would only be marked for deletion, so it is let go
        // first.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Context != EGL_NO_CONTEXT) eglDestroyContext(m_Display, m_Context);
        // The display is left initialised: ending it unloads the driver, whose own state would then look leaked.
        eglReleaseThread();
    }

    bool Open() {
        constexpr EGLint kVersion[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        if (!eglInitialize(m_Display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API)) return false;
        // No config is needed, as there is no surface for the context to match.
        m_Context = eglCreateContext(m_Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kVersion);
        return m_Context != EGL_NO_CONTEXT && eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context);
    }

private:
    EGLDisplay m_Display;
    EGLContext m_Context = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<Surface> Surface::OpenHeadless() {
    auto surface = std::make_unique<HeadlessSurface>();
    // The error code is read before unwinding destroys the surface, whose own EGL calls would
    // replace it.
    if (!surface->Open())
        throw Error(Format("There is no OpenGL ES 3.0 without a window (EGL error 0x{0:x4})", eglGetError()));
    return surface;
}

}  // namespace noxa
