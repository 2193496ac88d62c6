#include "support/virtual_display.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "support/programs.h"

#ifdef __SANITIZE_ADDRESS__
// Closing a window unloads its driver, and what only the driver pointed to would then look leaked.
extern "C" __attribute__((visibility("default"))) int dlclose(void*) noexcept {
    return 0;
}
#endif

namespace noxa::test {

VirtualDisplay::VirtualDisplay()
    : m_Server(
          Supervised({"Xvfb", "-displayfd", "1", "-noreset", "-screen", "0", Format("{0}x{1}x24", kWidth, kHeight)})) {
    const auto number = m_Server.ReadLine(kProgramTimeout);
    if (!number) throw Error("Xvfb does not start: " + m_Server.Wait().errors);
    m_Name = ":" + *number;
    setenv("DISPLAY", m_Name.c_str(), true);
    setenv("SDL_VIDEODRIVER", "x11", true);
}

VirtualDisplay::~VirtualDisplay() {
    // Killed outright, it would leave its lock file behind.
    m_Server.Terminate();
    m_Server.Wait();
}

Picture VirtualDisplay::Capture() const {
    return Picture::Decode(AsBytes(Output({"ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-i",
                                           m_Name, "-frames:v", "1", "-f", "image2pipe", "-c:v", "png", "-"})));
}

}  // namespace noxa::test
