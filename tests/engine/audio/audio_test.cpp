/*
 * Plays generated sounds through the mixer and measures the mixed frames that a listener collects.
 * Clips of constant level make the expected peak a plain product of gains, and tones made by
 * ffmpeg check decoding, pitch and channels. Time moves in steps of a thirtieth of a second, so
 * clip lengths translate directly into frame counts. Taking the peak also starts a new
 * measurement, which is why some calls ignore its result.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/heard.h"
#include "support/imported.h"
#include "support/programs.h"

namespace noxa {
namespace {

class AudioTest : public test::EngineTest {
protected:
    /// A level that never changes, so that a sample tells the gain.
    static AudioClip& Steady(float level, float seconds) {
        return Create<AudioClip>(Sound{1, 8000, std::vector<int16_t>(seconds * 8000, level * 32768)});
    }

    /// Half a second of a 440 Hz tone at half level on the left, and silence on the right.
    std::string Encode(const std::string& name, const std::string& codec) {
        test::Output({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                      "aevalsrc=0.5*sin(440*2*PI*t)|0:d=0.5:s=22050", "-c:a", codec, home / name});
        return home.Read(name);
    }

    AudioSource& source = SceneObject::Create().AddComponent<AudioSource>();
    test::Heard heard;
};

TEST_F(AudioTest, FilesOfEveryEncodingAreHeardAtTheirPitchAndLevel) {
    for (const std::string codec : {"pcm_u8", "pcm_s16le", "pcm_s24le", "pcm_f32le", "libvorbis"}) {
        SCOPED_TRACE(codec);
        const std::string file = codec == "libvorbis" ? "tone.ogg" : "tone.wav";
        auto& clip = test::Imported(test::Files{{file, Encode(file, codec)}}).Get<AudioClip>("tone");
        EXPECT_NEAR(clip.Length(), 0.5f, 0.02f);

        source.PlayOneShot(clip);
        // Twenty steps are two thirds of a second, enough for the half-second tone to finish.
        Step(20);
        int rises = 0;
        bool high = false;
        for (const Vector2& frame : heard.frames) {
            // Samples within 0.2 of zero are skipped, so noise near a crossing can't count twice.
            // A rise is a positive sample whose last counted predecessor was negative; 440 Hz for
            // half a second gives 220.
            if (std::abs(frame.x) > 0.2f) rises += !std::exchange(high, frame.x > 0) && frame.x > 0;
        }
        EXPECT_NEAR(rises, 220, 3);
        const Vector2 peak = heard.TakePeak();
        EXPECT_NEAR(peak.x, 0.5f, 0.06f);
        EXPECT_LT(peak.y, 0.02f);
    }
}

TEST_F(AudioTest, DamagedFilesAreRefused) {
    const std::string wav = Encode("tone.wav", "pcm_s16le");
    // The cuts fall in an empty file, inside the 12-byte RIFF header, inside the format chunk, and
    // one byte before the end of the samples.
    for (const size_t size : {size_t{0}, size_t{11}, size_t{30}, wav.size() - 1}) {
        EXPECT_THROW(Sound::FromWav(AsBytes(wav).first(size)), Error) << size;
    }
    // This WAV is well formed, but its samples are compressed in a way the reader doesn't accept.
    EXPECT_THROW(Sound::FromWav(AsBytes(Encode("packed.wav", "adpcm_ms"))), Error);
    EXPECT_THROW(Sound::FromOgg(AsBytes(wav)), Error);
}

TEST_F(AudioTest, AClipEndsInRealTimeUnlessItLoopsOrIsPaused) {
    // A time scale of 0 stops game time, and the clip must play on regardless.
    Time::SetScale(0);
    source.SetClip(Steady(0.5f, 0.5f));
    source.Play();
    Step(10);
    source.Pause();
    // Drops what was heard before the pause, so that the next peak covers the paused steps alone.
    heard.TakePeak();
    Step(30);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(heard.TakePeak(), Vector2(0));

    source.Play();
    Step(4);
    // Playback resumes where it paused: 10 steps before and 4 after make 14, and the 30 paused
    // ones don't count. The clip lasts 15 steps, so 2 more end it.
    EXPECT_NEAR(source.PlaybackTime(), 14 / 30.f, 0.01f);
    Step(2);
    EXPECT_FALSE(source.IsPlaying());

    source.loop = true;
    source.Play();
    Step(100);
    EXPECT_TRUE(source.IsPlaying());
    source.Owner().SetActive(false);
    heard.TakePeak();
    Step();
    EXPECT_EQ(heard.TakePeak(), Vector2(0));
}

TEST_F(AudioTest, VoicesMoveOnAlikeWhetherOrNotTheMixIsHeard) {
    const auto playedFor = [&](int frames) {
        source.Stop();
        source.Play();
        Step(frames);
        return source.PlaybackTime();
    };
    // Steps that add up exactly and steps that round, through the end of the sound and through its loops.
    struct Case {
        int rate;
        float pitch;
        bool loop;
        int frames;
    };
    for (const auto [rate, pitch, loop, frames] :
         {Case{8000, 1.37f, false, 4}, Case{22050, 1, false, 7}, Case{11025, 2.5f, false, 4}, Case{22050, 1, true, 37},
          Case{8000, 1.37f, true, 37}, Case{44100, 0.625f, true, 41}}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz at " << pitch << (loop ? ", looping" : ""));
        // The extra 3 samples keep the length off a round quarter second. At 11025 Hz there are
        // 2759 samples, and 4 steps at pitch 2.5 ask for 3675, so that case runs past its end.
        source.SetClip(Create<AudioClip>(Sound{1, rate, std::vector<int16_t>(rate / 4 + 3, 16384)}));
        source.pitch = pitch;
        source.loop = loop;
        // The fixture's listener is disconnected in the first round, so later rounds need this one
        // for their heard run.
        test::Heard listener;
        const float heardTime = playedFor(frames);
        const bool heardPlaying = source.IsPlaying();

        Mixer::Get().mixed.DisconnectIdentity(&heard);
        Mixer::Get().mixed.DisconnectIdentity(&listener);
        // Equality is exact on purpose: skipping the mix must round the position just as mixing
        // does.
        EXPECT_EQ(playedFor(frames), heardTime);
        EXPECT_EQ(source.IsPlaying(), heardPlaying);
        Step(11);
        EXPECT_EQ(source.IsPlaying(), loop);

        test::Heard again;
        Step();
        EXPECT_NEAR(again.TakePeak().x, loop ? 0.5f : 0, 1e-3f);
    }
}

TEST_F(AudioTest, OneShotsAddToTheClipAndOutliveTheirAsset) {
    source.volume = 0.5f;
    source.SetClip(Steady(0.5f, 1));
    source.Play();
    AudioClip& shot = Steady(0.5f, 1);
    source.PlayOneShot(shot, 0.5f);
    // The voice must not depend on the asset once it has started.
    shot.DestroyImmediate();
    Step(2);
    // The clip gives 0.5 at volume 0.5, the shot 0.5 at volume 0.5 and its own scale of 0.5.
    EXPECT_NEAR(heard.TakePeak().x, 0.25f + 0.125f, 1e-3f);

    source.volume = std::nanf("");
    Step(2);
    // A volume that is not a number must end in silence, because a single NaN would spoil the
    // whole sum.
    EXPECT_EQ(heard.frames.back(), Vector2(0));
}

TEST_F(AudioTest, ASoundAtAPointIsPannedAndFadedAndCleansUpAfterItself) {
    SceneObject::Create().AddComponent<AudioListener>().GetTransform().SetEulerAngles({0, 180, 0});
    AudioSource::PlayClipAtPoint(Steady(0.8f, 0.2f), {4, 0, 0});
    Step(3);
    const Vector2 peak = heard.TakePeak();
    // The listener is turned around, so a point at +x lies to its left. At distance 4 the level of
    // 0.8 falls to a quarter, 0.2.
    EXPECT_NEAR(peak.x, 0.2f, 1e-3f);
    EXPECT_NEAR(peak.y, 0, 1e-3f);
    // One source is the fixture's and the other was made for the shot. The clip lasts 6 steps, so
    // the second source is there after 3 and gone after 9.
    EXPECT_EQ(SceneObject::FindAll<AudioSource>().size(), 2u);
    Step(6);
    EXPECT_EQ(SceneObject::FindAll<AudioSource>().size(), 1u);
}

TEST_F(AudioTest, TheDeviceReceivesTheMix) {
    setenv("SDL_AUDIODRIVER", "none such", 1);
    EXPECT_FALSE(Mixer::Get().OpenDevice());

    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (home / "out.raw").c_str(), 1);
    ASSERT_TRUE(Mixer::Get().OpenDevice());
    source.PlayOneShot(Steady(0.25f, 0.2f));
    StepUntil([&] { return !source.IsPlaying(); });
    // Closes the device before its output file is read.
    ShutDown();

    const float level = 0.25f;
    // The file holds raw floats, so the level is looked for as the bytes of 0.25.
    EXPECT_NE(home.Read("out.raw").find(reinterpret_cast<const char*>(&level), 0, sizeof level), std::string::npos);
    EXPECT_TRUE(heard.frames.empty());
}

}  // namespace
}  // namespace noxa
