/*
 * Checks how mouse, touch, keyboard and window events become the state that Input reports frame by
 * frame. Events enter in three ways here: posted straight to Input, played from a Replay script,
 * or fired as SDL events through Screen once ListenToWindowInput has run. The tests queue their
 * events first, run frames with Step, and then read what the last frame left. Replay frames count
 * from 1, so the first Step after Play plays the lines of frame 1.
 */
#include "engine/input/input.h"

#include <SDL2/SDL_events.h>

#include "engine/gfx/device/screen.h"
#include "engine/input/replay.h"
#include "engine/input/window_input.h"
#include "engine/os/environment.h"
#include "support/engine_test.h"

namespace noxa::test {
namespace {

using namespace testing;
using enum TouchPhase;

class InputTest : public EngineTest {
protected:
    /// The phase and place of the first finger in each of the next frames.
    std::vector<std::pair<TouchPhase, float>> FingerStory(int frames) {
        std::vector<std::pair<TouchPhase, float>> story;
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            // A frame without a finger adds no entry, so a story can be shorter than the number of
            // frames, and a gap between two touches does not show in it.
            if (Input::TouchCount() > 0) story.emplace_back(Input::GetTouch(0).phase, Input::GetTouch(0).position.x);
        }
        return story;
    }
};

TEST_F(InputTest, AWholeClickWithinOneFrameIsSpreadOverFrames) {
    for (const InputEvent& event :
         {InputEvent(MouseMoveEvent{{10, 0}}), InputEvent(MouseButtonEvent{MouseButton::Left, true}),
          InputEvent(MouseMoveEvent{{30, 0}}), InputEvent(MouseButtonEvent{MouseButton::Left, false}),
          InputEvent(MouseMoveEvent{{90, 0}})}) {
        // The whole click is queued before the first frame. One frame taking both press and
        // release would hide the touch, so the release comes a frame later and ends it at 30; the
        // last move, to 90, shows only in the mouse position.
        Input::Post(event);
    }
    EXPECT_THAT(FingerStory(4), ElementsAre(Pair(Began, 10), Pair(Ended, 30)));
    EXPECT_EQ(Input::MousePosition().x, 90);
}

TEST_F(InputTest, TheMouseIsAFingerOnlyOnAMobilePlatform) {
    Environment::Get().platform = Platform::Windows;
    Replay::Parse("1 down 5 5\n2 move 25 0\n2 wheel -1\n3 up 25 0", "test").Play();
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The pointer goes from x 5 to x 25, and the axis gives a tenth of those 20 pixels. In frame 3
    // it stays at 25, so the axis falls back to 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), -1);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_THROW(Input::GetAxis("Sideways"), Error);
}

TEST_F(InputTest, AReplayPlaysFingersKeysAndTheGyroscopeInTheirFrames) {
    // The order of the lines does not matter: the cancel of frame 5 stands before the press of
    // frame 1. Frame 6 has no finger, so six steps leave five entries.
    Replay::Parse(
        "# A comment\n5 finger 3 cancel 8 0\n1 finger 3 down 2 0\n3 finger 3 move 8 0\n6 key f2\n6 gyro 0 2 0", "test")
        .Play();
    EXPECT_THAT(FingerStory(6), ElementsAre(Pair(Began, 2), Pair(Stationary, 2), Pair(Moved, 8), Pair(Stationary, 8),
                                            Pair(Canceled, 8)));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F2));
    // Codes outside the range of keys read as not held instead of failing.
    EXPECT_FALSE(Input::GetKey(KeyCode{-5}) || Input::GetKey(KeyCode{9999}));
    EXPECT_EQ(Gyroscope::RotationRate().y, 0);
    Gyroscope::SetEnabled(true);
    EXPECT_EQ(Gyroscope::RotationRate().y, 2);
    // A key line holds its key for one frame, so the release shows in frame 7.
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F2));
}

TEST_F(InputTest, AReplayWarnsOfLowMemoryOnceByItsFrame) {
    int warnings = 0;
    Application::LowMemory().Connect([&] { ++warnings; });
    Replay::Parse("3 lowmemory", "test").Play();
    Step();
    EXPECT_EQ(warnings, 0);
    Step(4);
    EXPECT_EQ(warnings, 1);
}

TEST_F(InputTest, AReplayFindsFractionsOfTheScreenAndElementsWhenTheLineBegins) {
    Screen::SetResolution(400, 200);
    // A rectangle of 20 by 10 pixels.
    std::map<std::string, Vector2, std::less<>> elements = {{"Panel/Start", {20, 35}}};
    const auto locate = [&](std::string_view path, Vector2 within) -> std::optional<Vector2> {
        const auto found = elements.find(path);
        if (found == elements.end()) return std::nullopt;
        // A target without a fraction means the middle of the element: (20, 35) plus half of 20 by
        // 10 is (30, 40). With ":1,0", after the move, it is (300, 10) plus (20, 0), which is
        // (320, 10).
        return found->second + within * Vector2(20, 10);
    };
    // On a screen of 400 by 200, 25% and 50% give (100, 100). The drag takes 2 frames from (30,
    // 40) to (400, 10), so its first move lands halfway, at (215, 25).
    Replay::Parse("1 click 25% 50%\n3 click @Panel/Start\n5 drag @Panel/Start 100% 10 2\n14 click @Panel/Start:1,0\n10 click @Panel/Gone\n"
                  "12 click 10 10",
                  "test")
        .Play(locate);
    std::vector<std::pair<TouchPhase, Vector2>> story;
    for (int frame = 0; frame < 14; ++frame) {
        Step();
        if (frame == 4) elements["Panel/Start"] = {300, 10};  // Moved after the drag began: it goes on from where it was.
        if (Input::TouchCount() > 0) story.emplace_back(Input::GetTouch(0).phase, Input::GetTouch(0).position);
    }
    using V = Vector2;
    EXPECT_THAT(story, ElementsAre(Pair(Began, V(100, 100)), Pair(Ended, V(100, 100)), Pair(Began, V(30, 40)),
                                   Pair(Ended, V(30, 40)), Pair(Began, V(30, 40)), Pair(Moved, V(215, 25)),
                                   Pair(Moved, V(400, 10)), Pair(Ended, V(400, 10)), Pair(Began, V(10, 10)),
                                   Pair(Ended, V(10, 10)), Pair(Began, V(320, 10))))
        << "the line of an element that is not there is skipped whole";
}

TEST_F(InputTest, AReplayWaitsForAnElementAndThenKeepsItsDistancesAndQuits) {
    bool shown = false;
    const auto locate = [&](std::string_view path, Vector2) -> std::optional<Vector2> {
        if (path == "Panel/Start" && shown) return Vector2(30, 40);
        return std::nullopt;
    };
    Replay::Parse("1 click 10 10\n2 wait @Panel/Start\n4 click @Panel/Start\n6 quit", "test").Play(locate);
    std::vector<int> taps;
    for (int frame = 1; frame <= 14 && !Application::QuitRequested(); ++frame) {
        if (frame == 6) shown = true;  // Seen as frame 6 ends, so the replay counts on from frame 7.
        Step();
        if (Input::GetMouseButtonDown(0)) taps.push_back(frame);
        // A quit is noted as the negative of its frame, to tell it from a tap.
        if (Application::QuitRequested()) taps.push_back(-frame);
    }
    // The wait of frame 2 ends up at frame 7, a shift of 5, so the click of frame 4 comes in frame
    // 9. The quit of frame 6 belongs to frame 11, and its request can already be seen when step 10
    // returns.
    EXPECT_THAT(taps, ElementsAre(1, 9, -10)) << "the lines after the wait keep their distances from it";
}

TEST_F(InputTest, AReplayTurnsThePhone) {
    Screen::SetResolution(400, 200);
    Replay::Parse("2 turn LandscapeRight\n4 turn Portrait", "test").Play();
    Step(2);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);
    Step(2);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::Width(), 200);
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
}

TEST_F(InputTest, ABadReplayLineIsNamed) {
    for (const char* line :
         {"0 move 1 1", "1 jump", "1 move 1", "1 move 1 x", "1 key Nope", "1 click 1 1 fourth", "1 wheel 1 2",
          "1 click @", "1 click @A:1", "1 click 5% x%", "1 turn Sideways", "1 wait Panel", "1 wait @", "1 quit now"}) {
        // The newline in front puts the bad line second, which shows that lines count from 1 and
        // that empty ones count too.
        EXPECT_THAT([&] { Replay::Parse(std::string("\n") + line, "tour"); },
                    ThrowsMessage<Error>(StartsWith("tour, line 2: ")))
            << line;
    }
}

TEST_F(InputTest, WindowEventsArriveWithOurOriginCodesAndFingerIds) {
    ListenToWindowInput();
    // SDL_Event is a union, so each event below is built through the one member that matches its
    // type.
    const auto send = [](const SDL_Event& event) { Screen::WindowEvents().Fire(event); };
    send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_LSHIFT}}});
    send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_w}}});
    send({.text = {.type = SDL_TEXTINPUT, .text = "剑"}});
    send({.motion = {.type = SDL_MOUSEMOTION, .x = 7, .y = 0}});
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_THAT(Input::Keystrokes(), SizeIs(3));
    EXPECT_TRUE(Input::Keystrokes()[1].shift);
    EXPECT_EQ(Input::Keystrokes()[2].text, "剑");
    // SDL counts y down from the top and Input counts it up from the bottom: row 0 of 720 becomes
    // 719. Finger places are fractions of the window, so 0.25 from the top is 540 from the bottom.
    EXPECT_EQ(Input::MousePosition(), Vector2(7, 719));

    send({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 900, .x = 0.5f, .y = 0.25f}});
    send({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 901}});
    Step();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 540));
    // SDL's finger ids can be any numbers; 900 and 901 are replaced by small ones counted from 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace noxa::test
