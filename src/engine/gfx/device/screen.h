#pragma once

#include <filesystem>
#include <string>

#include "engine/core/signal.h"
#include "engine/gfx/resources/picture.h"
#include "engine/math/geometry.h"

union SDL_Event;
struct SDL_Window;

namespace noxa {

class RenderTexture;

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
void Describe(TypeBuilder<ScreenOrientation>& type);

/// Where the frame ends up. Sizes are pixels, and the origin is the bottom left.
///
/// Until it is opened there is no graphics context: cameras cull, events fire and draw calls are counted, but no
/// pixel is made. It closes with the application.
class Screen {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool headless = false;  ///< Draws without a window.
        std::string title = "Noxa";
    };

    static void Describe(TypeBuilder<Screen>& type);

    /// Throws `Error` if there is no display or no OpenGL ES 3.0, and if it is open already.
    static void Open(const Options& options);
    static bool IsOpen();

    /// 1280 by 720 at first.
    static int Width();
    static int Height();
    static Vector2 Size() { return {Width(), Height()}; }
    /// Throws `Error` for a side outside 1 to `Picture::kMaxSize`.
    static void SetResolution(int width, int height);

    /// The screen less the setting "SafeAreaInsets": pixels at the left, bottom, right and top, such as "40,0,40,0", as
    /// they lie while the phone is held with its top at the left (`LandscapeLeft`). They turn with the phone.
    static Rect SafeArea();
    /// The setting "Dpi"; 160 by default.
    static float Dpi();

    /// Never `AutoRotation`.
    static ScreenOrientation Orientation();
    /// Swaps width and height if the orientation calls for that. The setting "Orientation", read when the screen
    /// opens, names the way the game is held, `Landscape` or `Portrait`, as a phone's app declares it: a screen of the
    /// other shape opens turned, and turns to the other way are ignored, as the phone ignores them.
    static void SetOrientation(ScreenOrientation orientation);
    static bool KeepsAwake();
    static void SetKeepsAwake(bool awake);

    /// The last picture that was drawn; black while the screen is not open.
    static Picture Capture();
    static void SaveScreenshot(const std::filesystem::path& pngFile);
    /// What cameras without a target texture draw into, and the window shows.
    static RenderTexture& BackBuffer();

    /// Null without a window.
    static SDL_Window* Window();
    /// Every event of the window system, in the input phase. Closing, focus, minimising and resizing have already
    /// been passed on to the application.
    static Signal<const SDL_Event&>& WindowEvents();
};

}  // namespace noxa
