#pragma once

#include <ostream>

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "support/engine_test.h"

namespace noxa {
void PrintTo(const Color32& color, std::ostream* out);
}

namespace noxa::test {

/// Opens the screen without a window. Any fixture may call it, once.
void OpenScreen(int width, int height);
/// A pixel of the last frame, counted from the bottom left.
Color32 PixelAt(int x, int y);
/// Saves the last frame as "<name>.png" in the folder that the variable NOXA_SCREENSHOTS names, if it is set.
void KeepScreenshot(const std::string& name);

/// Matches a pixel whose red, green and blue are each within `tolerance` of those given.
testing::Matcher<Color32> IsColor(int red, int green, int blue, int tolerance = 3);

/// An engine test that draws.
class PixelTest : public EngineTest {
protected:
    explicit PixelTest(int width = 64, int height = 64) { OpenScreen(width, height); }

    static Color32 CenterPixel() { return PixelAt(Screen::Width() / 2, Screen::Height() / 2); }
};

}  // namespace noxa::test
