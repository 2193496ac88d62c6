/*
 * Builds an application on temporary folders and steps it, either for a number of frames or until
 * a condition holds within a limit of wall time.
 */
#include "support/test_engine.h"

#include "engine/core/time.h"
#include "engine/os/environment.h"
#include "engine/types.h"
#include "support/programs.h"

namespace noxa::test {

TestEngine::TestEngine() : TestEngine(Application::Options{.fixedStep = true}) {}

TestEngine::TestEngine(const Application::Options& options) : m_Application(std::in_place, options) {
    Environment::Get().packageFolder = package.Path();
    Environment::Get().homeFolder = home.Path();
    RegisterEngineTypes(TypeRegistry::Get());
}

void TestEngine::Step(int frames, double secondsEach) {
    for (int frame = 0; frame < frames; ++frame) m_Application->Step(secondsEach);
}

void TestEngine::StepUntil(const std::function<bool()>& condition) {
    const Stopwatch watch;
    // The condition is tested before the first step, so one that already holds costs no frame. An
    // endless wait ends in an exception.
    while (!condition()) {
        if (watch.Seconds() > 60 * kSlowdown) throw Error("The awaited condition never came true");
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace noxa::test
