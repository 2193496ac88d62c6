/*
 * Opens an OpenGL ES 3.0 window through SDL and shows finished pictures in it. OpenWindow builds
 * the surface and lets Open do the work that can fail, turning a failure into an Error. After that
 * PumpEvents carries what the system reports to Application and Screen, and Show presents a
 * picture and swaps the buffers. The minimized flag links the two: window events set it, and Show
 * draws nothing while it is set.
 */
#include <SDL.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/gfx/device/gpu_texture.h"
#include "engine/gfx/device/surface.h"
#include "engine/scene/application.h"

namespace noxa {
namespace {

class WindowSurface final : public Surface {
public:
    // Undoes Open in reverse order, the context before its window and the video subsystem last.
    // Each step has its own test because Open may have stopped part way.
    ~WindowSurface() override {
        if (m_Context) SDL_GL_DeleteContext(m_Context);
        if (m_Window) SDL_DestroyWindow(m_Window);
        if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const Screen::Options& options) {
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // Probing for a display server that is not there writes its own complaints to the standard error.
        if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
            SDL_SetError("there is no display");
            return false;
        }
        m_VideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!m_VideoStarted) return false;
        // Without a display the library falls back on a window that nobody can see.
        if (!SDL_getenv("SDL_VIDEODRIVER") && SDL_GetCurrentVideoDriver() == std::string_view("offscreen")) {
            SDL_SetError("there is no display");
            return false;
        }
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
            SDL_GL_SetAttribute(channel, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

        m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        m_Context = m_Window ? SDL_GL_CreateContext(m_Window) : nullptr;
        // The application paces its frames itself.
        if (m_Context) SDL_GL_SetSwapInterval(0);
        return m_Context != nullptr;
    }

    SDL_Window* Window() const override { return m_Window; }

    void PumpEvents() override {
        // Takes every waiting event, and passes each one on to the listeners after the surface's
        // own handling.
        for (SDL_Event event; SDL_PollEvent(&event);) {
            if (event.type == SDL_QUIT) Application::Quit();
            if (event.type == SDL_APP_LOWMEMORY) Application::LowMemory().Fire();
            if (event.type == SDL_WINDOWEVENT) OnWindowEvent(event.window);
            Screen::WindowEvents().Fire(event);
        }
    }

    void Show(RenderTexture& picture) override {
        if (m_Minimized) return;
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(m_Window, &width, &height);
        picture.Realize().Present(width, height);
        SDL_GL_SwapWindow(m_Window);
    }

    void Resize(int width, int height) override {
        // A size that the window already has is not requested again.
        if (WindowSize() != std::pair(width, height)) SDL_SetWindowSize(m_Window, width, height);
    }

    void KeepAwake(bool awake) override { (awake ? SDL_DisableScreenSaver : SDL_EnableScreenSaver)(); }

private:
    std::pair<int, int> WindowSize() const {
        std::pair<int, int> size;
        SDL_GetWindowSize(m_Window, &size.first, &size.second);
        return size;
    }

    void OnWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::NotifyFocus(true);
            case SDL_WINDOWEVENT_FOCUS_LOST: return Application::NotifyFocus(false);
            case SDL_WINDOWEVENT_MINIMIZED: return SetMinimized(true);
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: return SetMinimized(false);
            // The event's own size may be out of date by now.
            case SDL_WINDOWEVENT_SIZE_CHANGED: return std::apply(Screen::SetResolution, WindowSize());
        }
    }

    // Notifies only on a change: a window that is maximized without having been minimized sets
    // false over false, and nothing is sent.
    void SetMinimized(bool minimized) {
        if (std::exchange(m_Minimized, minimized) != minimized) Application::NotifyPause(minimized);
    }

    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    bool m_VideoStarted = false;
    bool m_Minimized = false;
};

}  // namespace

std::unique_ptr<Surface> Surface::OpenWindow(const Screen::Options& options) {
    auto surface = std::make_unique<WindowSurface>();
    // The message is built while the surface still exists, so SDL's error text is taken before the
    // destructor calls into SDL again. As the exception leaves, the unique_ptr releases whatever
    // Open had already created.
    if (!surface->Open(options)) throw Error(Format("The window cannot be opened: {0}", SDL_GetError()));
    return surface;
}

}  // namespace noxa
