/*
 * Lets tests draw without a window and judge the last frame by its pixels. Matchers and printed
 * colours make a failure readable, and a screenshot can be kept for a closer look.
 */
#include "support/pixel_test.h"

namespace noxa {

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in noxa beside the colour
// type and not in noxa::test.
void PrintTo(const Color32& color, std::ostream* out) {
    *out << Format("({0}, {1}, {2}, {3})", color.r, color.g, color.b, color.a);
}

}  // namespace noxa

namespace noxa::test {

void OpenScreen(int width, int height) {
    Screen::Open({.width = width, .height = height, .headless = true});
}

Color32 PixelAt(int x, int y) {
    return Screen::Capture().At(x, y);
}

void KeepScreenshot(const std::string& name) {
    if (const char* folder = std::getenv("NOXA_SCREENSHOTS"))
        Screen::SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
}

testing::Matcher<Color32> IsColor(int red, int green, int blue, int tolerance) {
    // The limits are ints and do not wrap: for 255 and a tolerance of 3 they are 252 and 258, for
    // 0 they are -3 and 3. Alpha is not compared.
    const auto channel = [&](const char* name, uint8_t Color32::*field, int wanted) {
        return testing::Field(name, field,
                              testing::AllOf(testing::Ge(wanted - tolerance), testing::Le(wanted + tolerance)));
    };
    return testing::AllOf(channel("r", &Color32::r, red), channel("g", &Color32::g, green),
                          channel("b", &Color32::b, blue));
}

}  // namespace noxa::test
