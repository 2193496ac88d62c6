/*
 * Plays a one-second clip, made anew for each test, and checks the picture, the sound and the
 * events that the player gives. The constructor writes the clip into the test's package and
 * connects listeners that add to `events`. Preparing takes frames to finish, so the tests step
 * until a condition holds and then compare the order of events.
 */
#include "engine/gfx/shading/material.h"
#include "engine/scene/scene_object.h"
#include "engine/video/video_player.h"
#include "support/engine_test.h"
#include "support/heard.h"
#include "support/pixel_test.h"
#include "support/programs.h"

namespace noxa {
namespace {

using test::IsColor;
using testing::ElementsAre;

class VideoTest : public test::EngineTest {
protected:
    /// One second with a tone: red, then blue, under a white band along the top.
    VideoTest() {
        // Needs ffmpeg with the libx264 encoder. The colour tells the two halves of the clip
        // apart, and the band tells which way up the picture is. With faststart the index stands
        // at the front of the file.
        test::Output({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                      "color=red:s=50x36:r=10:d=1,drawbox=c=blue:t=fill:enable='gte(t,0.5)',drawbox=h=8:c=white:t=fill",
                      "-f", "lavfi", "-i", "aevalsrc=0.5*sin(440*2*PI*t):d=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                      "-movflags", "+faststart", package / "intro.mp4"});
        player.SetUrl("intro.mp4");
        player.prepareCompleted.Connect([this](auto) { events.push_back("prepared"); });
        player.started.Connect([this](auto) { events.push_back("started"); });
        player.finished.Connect([this](auto) { events.push_back("finished"); });
        player.errorReceived.Connect([this](auto, auto) { events.push_back("error"); });
    }

    void Prepare() {
        player.Prepare();
        // A failed preparation ends the wait too, so success has to be checked with IsPrepared.
        StepUntil([&] { return !player.IsPreparing(); });
    }

    // Column 49 is the last of 50. Rows count from the bottom: of 36, row 2 is in the coloured
    // part and row 34 in the band.
    Color32 Pixel(int y) const { return player.GetTexture()->ToPicture().At(49, y); }

    VideoPlayer& player = SceneObject::Create().AddComponent<VideoPlayer>();
    std::vector<std::string> events;
    test::Heard heard;
};

TEST_F(VideoTest, ItIsPreparedWhileHiddenAndPlaysPictureAndSoundToTheEnd) {
    Material& screen = Create<Material>();
    player.target = screen;
    player.targetField = "mainTexture";
    player.Owner().SetActive(false);
    Prepare();
    ASSERT_TRUE(player.IsPrepared());
    EXPECT_NEAR(player.Length(), 1, 0.01);
    EXPECT_EQ(screen.MainTexture(), player.GetTexture());
    // The first picture is there before playing starts. The tolerance of 12 allows for what
    // encoding loses.
    EXPECT_THAT(Pixel(2), IsColor(255, 0, 0, 12));
    EXPECT_THAT(Pixel(34), IsColor(255, 255, 255, 12));
    EXPECT_EQ(heard.TakePeak(), Vector2(0));

    player.Play();
    player.Owner().SetActive(true);
    Step(10);
    EXPECT_THAT(Pixel(2), IsColor(255, 0, 0, 12));
    EXPECT_GT(heard.TakePeak().y, 0.25f);
    player.SetAudioMute(0, true);
    Step(2);
    // Only the latest frame is looked at, as the one before may still carry sound from before the
    // mute.
    EXPECT_EQ(heard.frames.back(), Vector2(0));

    StepUntil([&] { return !player.IsPlaying(); });
    EXPECT_THAT(Pixel(2), IsColor(0, 0, 255, 12));
    EXPECT_THAT(events, ElementsAre("prepared", "started", "finished"));
}

TEST_F(VideoTest, ItLoopsUntilItIsStopped) {
    player.loop = true;
    // Prepares the clip by itself, as nothing has done so yet.
    player.Play();
    // Each round ends with this event, so two of them and then further progress show that a third
    // is running.
    StepUntil([&] { return std::ranges::count(events, "finished") == 2; });
    StepUntil([&] { return player.PlaybackTime() > 0.2; });
    EXPECT_TRUE(player.IsPlaying());

    player.Stop();
    heard.TakePeak();
    Step(3);
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(heard.TakePeak(), Vector2(0));
}

TEST_F(VideoTest, AMissingOrBrokenFileEndsTheWaitWithAnError) {
    const std::string whole = package.Read("intro.mp4");
    package.Write("cut.mp4", whole.substr(0, whole.size() - 300));
    package.Write("list.mp4", "ffconcat version 1.0\nfile intro.mp4\n");
    // The cut file lost its last 300 bytes but still has its index at the front. The list and the
    // concat form lead to a clip that does play, and are refused all the same.
    for (const std::string url : {"", "missing.mp4", "cut.mp4", "list.mp4", "concat:intro.mp4"}) {
        player.SetUrl(url);
        Prepare();
        EXPECT_FALSE(player.IsPrepared()) << url;
        EXPECT_TRUE(log.TakeError("\"" + url + "\" cannot be played"));
    }
    EXPECT_THAT(events, testing::AllOf(testing::SizeIs(5), testing::Each("error")));
}

TEST_F(VideoTest, AnOvertakenPreparationIsForgotten) {
    player.SetUrl("missing.mp4");
    player.Play();
    player.SetUrl("file://" + package / "intro.mp4");
    // The new URL replaces the pending one together with its request to play: neither an error nor
    // a start may turn up later.
    Prepare();
    Step(3);
    EXPECT_THAT(events, ElementsAre("prepared"));

    player.Stop();
    player.Play();
    // Destroyed before any frame could report the new preparation, whose outcome must then reach
    // no listener.
    player.Owner().DestroyImmediate();
    Step(3);
    EXPECT_THAT(events, ElementsAre("prepared"));
}

}  // namespace
}  // namespace noxa
