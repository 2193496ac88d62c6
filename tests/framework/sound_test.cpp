/*
 * Plays short generated WAV clips through the Lua music manager and checks what a listener hears,
 * frame by frame. Each test starts from a booted framework with two clips of different loudness,
 * so the measured level tells which clip is playing. The tests run Lua to change the sound, step
 * frames, then read the peak level or the audio source itself.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/os/preferences.h"
#include "framework/sound/scene_sound_manager.h"
#include "support/framework/framework_test.h"
#include "support/heard.h"

namespace noxa::test {
namespace {

constexpr int kFrequency = 8000;

/// A tenth of a second at one level.
std::string Wav(int16_t level) {
    // 8000 / 10 samples of two bytes give 1600 bytes.
    constexpr uint32_t kDataBytes = kFrequency / 10 * 2;
    ByteWriter file;
    file.WriteText("RIFF");
    file.Write(36 + kDataBytes);
    file.WriteText("WAVEfmt ");
    // Each 32-bit field that packs two 16-bit ones holds the first in its low half: 0x10001 is PCM
    // with one channel, 0x100002 is a two-byte block of 16 bits a sample.
    for (const uint32_t field : {16, 0x10001, kFrequency, kFrequency * 2, 0x100002}) file.Write(field);
    file.WriteText("data");
    file.Write(kDataBytes);
    for (uint32_t sample = 0; sample < kDataBytes / 2; ++sample) file.Write(level);
    return std::string(AsText(file.Take()));
}

class SoundTest : public FrameworkTest {
protected:
    SoundTest() {
        // Full scale is 32768, so the clips play at 8192 / 32768 = 0.25 and 16384 / 32768 = 0.5.
        InstallResources({{"music/town.wav", Wav(8192)}, {"music/battle.wav", Wav(16384)}});
        SceneObject::Create().AddComponent<AudioListener>();
        Boot();
        RunLua("music = LuaHelper.GetMusicManager()");
    }

    /// The level of a frame, some frames after the code has run.
    float LevelAfter(std::string_view code, int frames) {
        RunLua(code);
        Step(frames);
        // Throws away the peak gathered so far, so that the result covers the one frame that
        // follows.
        heard.TakePeak();
        Step();
        return heard.TakePeak().x;
    }

    Heard heard;
};

TEST_F(SoundTest, MusicLoopsUntilItIsReplacedOrStopped) {
    EXPECT_NEAR(LevelAfter("music:PlayBacksound('music/town', true)", 10), 0.25, 0.01);
    const auto& source = *SceneObject::Find("GameManager")->GetComponent<AudioSource>();
    const float position = source.PlaybackTime();
    // Asking for the music that already plays must not restart it, so the position stays the same.
    RunLua("music:PlayBacksound('music/town', true)");
    EXPECT_EQ(source.PlaybackTime(), position);

    EXPECT_NEAR(LevelAfter("music:PlayBacksound('music/battle', true)", 10), 0.5, 0.01);
    EXPECT_EQ(LevelAfter("music:PlayBacksound('music/battle', false)", 2), 0);
    EXPECT_EQ(LevelAfter("music:PlayBacksound('missing', true)", 2), 0);
}

TEST_F(SoundTest, EffectsFollowThePlayersSwitch) {
    constexpr const char* kPlay = "music:Play(music:LoadAudioClip('music/town'), Engine.Vector3.zero)";
    Preferences::SetInt("game_SoundEffect", 0);
    EXPECT_EQ(LevelAfter(kPlay, 1), 0);
    // With no stored value the effects are on.
    Preferences::Delete("game_SoundEffect");
    EXPECT_GT(LevelAfter(kPlay, 1), 0.1);
}

TEST_F(SoundTest, ASceneSoundComesBackAfterItsPause) {
    auto& source = SceneObject::Create().AddComponent<AudioSource>();
    source.SetClip(Eval<Ref<AudioClip>>("music:LoadAudioClip('music/town')"));
    source.Owner().AddComponent<SceneSoundManager>().SetLoopInterval(1);
    for (int round = 0; round < 2; ++round) {
        // The pause also comes before the first play, and the second round shows that it repeats
        // after the clip has run out.
        Step(29);
        EXPECT_FALSE(source.IsPlaying());
        Step(2);
        EXPECT_TRUE(source.IsPlaying());
        StepUntil([&] { return !source.IsPlaying(); });
    }
}

}  // namespace
}  // namespace noxa::test
