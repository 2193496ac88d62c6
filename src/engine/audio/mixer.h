#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/core/service.h"
#include "engine/core/signal.h"
#include "engine/math/vector.h"

namespace noxa {

/// Adds up everything that is heard into stereo samples.
///
/// With a device, the device's thread pulls them. Without one each frame mixes its own length of unscaled time, so
/// sounds take as long as ever and a run can be repeated exactly; while nobody listens to `mixed` the voices only move
/// on. Every member is for the main thread.
class Mixer {
public:
    static constexpr int kFrequency = 44100;

    enum class VoiceId : uint64_t { None };

    struct Controls {
        Vector2 gain{1};  ///< Left and right.
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };

    static Mixer& Get() { return Service<Mixer>(); }

    Mixer();
    ~Mixer();

    /// Sends the mix to the system's default device from now on. If there is none it says so in the log, answers
    /// false, and the game goes on in silence.
    bool OpenDevice();

    /// Starts a voice, which lasts until it is stopped or its sound ends. The id of an ended voice is harmless.
    VoiceId Play(std::shared_ptr<const Sound> sound, const Controls& controls);
    void Control(VoiceId voice, const Controls& controls);
    void Stop(VoiceId voice);
    bool Lasts(VoiceId voice) const;

    /// Where a voice is in its sound, in seconds.
    float Position(VoiceId voice) const;
    void Seek(VoiceId voice, float seconds);

    /// Scales the whole mix.
    float Volume() const { return m_Volume; }
    void SetVolume(float volume);
    /// Holds every voice where it is.
    bool Paused() const { return m_Paused; }
    void SetPaused(bool paused);

    /// Each frame's samples, left and right in turn, while there is no device.
    Signal<std::span<const float>> mixed;

private:
    struct Voice {
        /// Both answer false once the sound has ended. `Skip` moves on as far as `AddTo` would, adding nothing.
        bool AddTo(std::span<float> output);
        bool Skip(size_t frames);

        VoiceId id;
        std::shared_ptr<const Sound> sound;
        Controls controls;
        Vector2 gain;  // Glides to that of the controls over a block, since a jump would click.
        double frame = 0;

    private:
        bool Play(size_t frames, float* output);  // Null `output`: nobody listens.
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const { return const_cast<Mixer*>(this)->Find(voice); }
    void Mix(std::span<float> output);
    /// Moves every voice on by so many frames, as mixing them would.
    void Skip(size_t frames);
    void MixFrame();

    mutable std::mutex m_Mutex;  // Guards the next three against the device's thread.
    std::vector<Voice> m_Voices;
    float m_Volume = 1;
    bool m_Paused = false;

    uint64_t m_LastId = 0;
    uint32_t m_Device = 0;
    double m_FramesOwed = 0;
    std::vector<float> m_Block;
    ListenerId m_FrameListener;
};

}  // namespace noxa
