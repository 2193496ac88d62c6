/*
 * Sums a list of voices into interleaved stereo, on SDL's audio thread or, without a device, once
 * a frame in MixFrame. The main thread's calls change the list under the same mutex that Mix and
 * Skip hold while they move the voices on. When nobody listens, Skip only moves positions, and
 * must land where mixing would have, so that later samples do not depend on who listened.
 */
#include "engine/audio/mixer.h"

#include <SDL.h>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"

namespace noxa {
namespace {

constexpr float kHighestPitch = 16;

/// Positions and strides that are whole multiples of this add up without rounding, as long as they stay below
/// `kLargestExactFrame`.
constexpr double kFrameUnits = 1 << 24;
// This is 2^28 frames; below it, a multiple of 1 / 2^24 fits the 53 significant bits of a double.
constexpr double kLargestExactFrame = double{int64_t{1} << 52} / kFrameUnits;

/// `value` in units of `kFrameUnits`, if it is a whole number of them.
std::optional<int64_t> InFrameUnits(double value) {
    const double units = value * kFrameUnits;
    // 1.5 gives 25165824 units, while 0.1 gives nothing. The negated comparison also turns away
    // NaN, which fails every "less than".
    if (!(std::abs(value) < kLargestExactFrame) || std::trunc(units) != units) return std::nullopt;
    return static_cast<int64_t>(units);
}

Vector2 FrameAt(const Sound& sound, size_t frame) {
    const int16_t* samples = &sound.samples[frame * sound.channels];
    // A mono sound has both indices at 0, so its one channel goes to both sides.
    return Vector2(samples[0], samples[sound.channels - 1]) / 32768.f;
}

/// Scripts supply these numbers, and one that is not a number would spoil the whole mix.
float Within(float value, float high) {
    return value > 0 ? std::min(value, high) : 0;
}

Mixer::Controls Sane(Mixer::Controls controls) {
    controls.gain = {Within(controls.gain.x, 4), Within(controls.gain.y, 4)};
    // A pitch of 0 or less becomes 0, which leaves the voice standing still but lasting.
    controls.pitch = Within(controls.pitch, kHighestPitch);
    return controls;
}

}  // namespace

Mixer::Mixer() : m_FrameListener(Application::On(Phase::Present).Connect([this] { MixFrame(); })) {}

Mixer::~Mixer() {
    Application::On(Phase::Present).Disconnect(m_FrameListener);
    if (!m_Device) return;
    // Closing ends the callbacks, so it has to come before the voices and the mutex are destroyed.
    SDL_CloseAudioDevice(m_Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::OpenDevice() {
    if (m_Device) return true;
    SDL_AudioSpec wanted{.freq = kFrequency, .format = AUDIO_F32SYS, .channels = 2, .samples = 1024, .userdata = this};
    wanted.callback = [](void* mixer, Uint8* stream, int size) {
        static_cast<Mixer*>(mixer)->Mix({reinterpret_cast<float*>(stream), size / sizeof(float)});
    };

    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // With no obtained spec and no changes allowed, SDL converts for the hardware, so Mix can
    // count on stereo floats at kFrequency.
    if (started) m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!m_Device) {
        Log::Warning("There is no sound device: {0}", SDL_GetError());
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

Mixer::VoiceId Mixer::Play(std::shared_ptr<const Sound> sound, const Controls& controls) {
    // An empty sound has no frame to read, and wrapping a loop of length 0 would make the position
    // NaN.
    if (!sound || sound->FrameCount() == 0) return VoiceId::None;
    const Controls sane = Sane(controls);
    const std::scoped_lock lock(m_Mutex);
    // Ids count up from 1, as 0 is None. The gain starts at its target, so the first block does
    // not glide.
    return m_Voices.emplace_back(Voice{VoiceId{++m_LastId}, std::move(sound), sane, sane.gain}).id;
}

void Mixer::Control(VoiceId voice, const Controls& controls) {
    const std::scoped_lock lock(m_Mutex);
    Voice* found = Find(voice);
    if (!found) return;
    found->controls = Sane(controls);
    // At frame 0 the new gain counts at once, so a voice adjusted before its first block starts at
    // that level.
    if (found->frame == 0) found->gain = found->controls.gain;
}

void Mixer::Stop(VoiceId voice) {
    const std::scoped_lock lock(m_Mutex);
    std::erase_if(m_Voices, [voice](const Voice& each) { return each.id == voice; });
}

bool Mixer::Lasts(VoiceId voice) const {
    const std::scoped_lock lock(m_Mutex);
    return Find(voice) != nullptr;
}

float Mixer::Position(VoiceId voice) const {
    const std::scoped_lock lock(m_Mutex);
    const Voice* found = Find(voice);
    return found ? static_cast<float>(found->frame / found->sound->frequency) : 0;
}

void Mixer::Seek(VoiceId voice, float seconds) {
    const std::scoped_lock lock(m_Mutex);
    if (Voice* found = Find(voice)) found->frame = Within(seconds, found->sound->Seconds()) * found->sound->frequency;
}

void Mixer::SetVolume(float volume) {
    const std::scoped_lock lock(m_Mutex);
    m_Volume = Within(volume, 1);
}

void Mixer::SetPaused(bool paused) {
    const std::scoped_lock lock(m_Mutex);
    m_Paused = paused;
}

Mixer::Voice* Mixer::Find(VoiceId voice) {
    const auto found = std::ranges::find(m_Voices, voice, &Voice::id);
    return found == m_Voices.end() ? nullptr : &*found;
}

bool Mixer::Voice::AddTo(std::span<float> output) {
    return Play(output.size() / 2, output.data());
}

bool Mixer::Voice::Skip(size_t frames) {
    if (controls.paused) return true;
    const size_t length = sound->FrameCount();
    const double stride = double{controls.pitch} * sound->frequency / kFrequency;
    const auto position = InFrameUnits(frame), step = InFrameUnits(stride), end = InFrameUnits(double(length));
    // A 22050 Hz sound at pitch 1 has a stride of 0.5, which is exact; 48000 Hz gives about 1.088,
    // which is not, and goes through Play. A step of 0 must not get past here, as it is divided by
    // below.
    const bool exact = position && step && end && *step > 0 && *end > 0 &&
                       double(length) + double(frames) * stride < kLargestExactFrame;
    if (!exact) return Play(frames, nullptr);

    // Every sum that `Play` would form is a whole number of units, so whole steps between wraps land where its
    // one-by-one additions do.
    int64_t at = *position;
    for (size_t left = frames; left > 0;) {
        if (at >= *end) {
            if (!controls.loop) return false;
            at %= *end;
        }
        // Rounded up to the steps that reach or pass the end: with an end of 10 and a step of 3,
        // four steps from 0 lead to 12, which wraps to 2.
        const auto untilEnd = static_cast<size_t>((*end - at + *step - 1) / *step);
        const size_t taken = std::min(untilEnd, left);
        at += static_cast<int64_t>(taken) * *step;
        left -= taken;
    }
    // This may lie at or past the end; as in Play, the next block does the wrapping.
    frame = static_cast<double>(at) / kFrameUnits;
    gain = controls.gain;
    return controls.loop || at < *end;
}

bool Mixer::Voice::Play(size_t frames, float* output) {
    if (controls.paused) return true;
    const size_t length = sound->FrameCount();
    const double stride = double{controls.pitch} * sound->frequency / kFrequency;
    // The division needs at least one frame, and Mix and Skip return early for none.
    const Vector2 glide = (controls.gain - gain) / static_cast<float>(frames);

    // The position takes the same steps whether or not the samples are wanted, so skipping changes no later sample.
    for (size_t i = 0; i < frames; ++i, frame += stride) {
        if (frame >= length) {
            if (!controls.loop) return false;
            // A remainder and not one subtraction, since a large stride can pass a short sound's
            // length more than once.
            frame = std::fmod(frame, length);
        }
        if (!output) continue;
        const auto before = static_cast<size_t>(frame);
        // A loop blends its last frame into its first, so the seam is smooth; otherwise the last
        // frame is held.
        const size_t after = before + 1 < length ? before + 1 : controls.loop ? 0 : before;
        const Vector2 sample =
            LerpUnclamped(FrameAt(*sound, before), FrameAt(*sound, after), static_cast<float>(frame - before));
        output[2 * i] += sample.x * gain.x;
        output[2 * i + 1] += sample.y * gain.y;
        gain += glide;
    }
    gain = controls.gain;
    return controls.loop || frame < length;
}

void Mixer::Mix(std::span<float> output) {
    // Comes before any return, so that a paused mixer hands out silence and not what the buffer
    // held.
    std::ranges::fill(output, 0.f);
    const std::scoped_lock lock(m_Mutex);
    if (m_Paused || output.empty()) return;
    for (Voice& voice : m_Voices) {
        // Only marks the voice, since erasing it here would upset the loop over the list.
        if (!voice.AddTo(output)) voice.id = VoiceId::None;
    }
    std::erase_if(m_Voices, [](const Voice& voice) { return voice.id == VoiceId::None; });
    // The limit comes after the volume: a sum of 1.6 at volume 0.5 gives 0.8, unclipped.
    for (float& sample : output) sample = Clamp(sample * m_Volume, -1, 1);
}

void Mixer::Skip(size_t frames) {
    const std::scoped_lock lock(m_Mutex);
    if (m_Paused || frames == 0) return;
    for (Voice& voice : m_Voices) {
        if (!voice.Skip(frames)) voice.id = VoiceId::None;
    }
    std::erase_if(m_Voices, [](const Voice& voice) { return voice.id == VoiceId::None; });
}

void Mixer::MixFrame() {
    // The device's thread moves the voices then, and moving them here too would make them run
    // fast.
    if (m_Device) return;
    m_FramesOwed += double{Time::UnscaledDelta()} * kFrequency;
    const auto frames = static_cast<size_t>(m_FramesOwed);
    // The fraction is carried over: at 144 frames a second about 306.25 are due each time, so
    // roughly every fourth block has 307.
    m_FramesOwed -= frames;
    if (mixed.Count() == 0) return Skip(frames);
    m_Block.resize(frames * 2);
    Mix(m_Block);
    // Mix has released the mutex by now, so a listener can call the mixer without a deadlock. The
    // next mixed frame overwrites the block.
    mixed.Fire(m_Block);
}

}  // namespace noxa
