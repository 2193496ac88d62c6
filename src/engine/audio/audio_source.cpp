/*
 * Turns a component's fields into mixer voices, one for the clip and one for each one-shot.
 * ControlsFor joins volume, mute, pitch and pause with the gain that SpatialGain finds from the
 * current listener. While the source is enabled, Refresh sends these controls again in each
 * simulation phase, so changed fields and movement are heard without another call.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_listener.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Property("clip", &AudioSource::Clip, &AudioSource::SetClip, Stored | Scripted)
        .Field("volume", &AudioSource::volume, Stored | Scripted)
        .Field("pitch", &AudioSource::pitch, Stored | Scripted)
        .Field("loop", &AudioSource::loop, Stored | Scripted)
        .Field("mute", &AudioSource::mute, Stored | Scripted)
        .Field("playOnEnable", &AudioSource::playOnEnable, Stored | Scripted)
        .Field("spatialBlend", &AudioSource::spatialBlend, Stored | Scripted)
        .Field("minDistance", &AudioSource::minDistance, Stored | Scripted)
        .Field("maxDistance", &AudioSource::maxDistance, Stored | Scripted)
        .Property("isPlaying", &AudioSource::IsPlaying, Scripted)
        .Property("time", &AudioSource::PlaybackTime, &AudioSource::SetPlaybackTime, Scripted)
        .Method("Play", &AudioSource::Play, Scripted)
        .Method("Pause", &AudioSource::Pause, Scripted)
        .Method("UnPause", &AudioSource::UnPause, Scripted)
        .Method("Stop", &AudioSource::Stop, Scripted);
    type.Method("PlayOneShot", &AudioSource::PlayOneShot, Scripted).Defaults(1.f);
    type.Static("PlayClipAtPoint", &AudioSource::PlayClipAtPoint, Scripted).Defaults(1.f);
}

void AudioSource::PlayClipAtPoint(Ref<AudioClip> clip, Vector3 position, float volume) {
    if (!clip) return;
    SceneObject& object = SceneObject::Create("One-shot sound");
    object.hidden = true;
    object.GetTransform().SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    source.spatialBlend = 1;
    // Makes Refresh destroy the object once no one-shot is left.
    source.m_DestroyWhenSilent = true;
    source.PlayOneShot(clip, volume);
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == m_Clip) return;
    m_Clip = std::move(clip);
    // Only the clip's voice ends; one-shots have voices of their own and play on.
    if (m_Voice != Mixer::VoiceId::None) Mixer::Get().Stop(std::exchange(m_Voice, Mixer::VoiceId::None));
}

void AudioSource::Play() {
    if (!m_Clip || !IsActiveAndEnabled()) return;
    Mixer& mixer = Mixer::Get();
    const bool resumes = m_Paused && mixer.Lasts(m_Voice);
    // Cleared before ControlsFor copies it into the new voice, which would otherwise start paused.
    m_Paused = false;
    if (!resumes) {
        mixer.Stop(m_Voice);
        m_Voice = mixer.Play(m_Clip->GetSound(), ControlsFor(1, loop));
        // A waiting start time is used once: after SetPlaybackTime(3), Play starts at 3 seconds
        // and the Play after it at 0.
        if (m_StartTime > 0) mixer.Seek(m_Voice, std::exchange(m_StartTime, 0));
    }
    // A resumed voice has its pause lifted here, as do the one-shots that were paused with it.
    Refresh();
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    // The scale is kept beside the voice because Refresh works out the gain anew from it.
    m_OneShots.push_back({Mixer::Get().Play(clip->GetSound(), ControlsFor(volumeScale, false)), volumeScale});
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    // One flag holds the clip and the one-shots alike, and a one-shot started meanwhile waits too.
    m_Paused = true;
    Refresh();
}

void AudioSource::UnPause() {
    m_Paused = false;
    Refresh();
}

void AudioSource::Stop() {
    Mixer::Get().Stop(std::exchange(m_Voice, Mixer::VoiceId::None));
    for (const OneShot& shot : m_OneShots) Mixer::Get().Stop(shot.voice);
    m_OneShots.clear();
    m_Paused = false;
}

bool AudioSource::IsPlaying() const {
    const Mixer& mixer = Mixer::Get();
    const auto lasts = [&](const OneShot& shot) { return mixer.Lasts(shot.voice); };
    // Only this source's own pause counts; voices held by the mixer's pause still last and give
    // true.
    return !m_Paused && (mixer.Lasts(m_Voice) || std::ranges::any_of(m_OneShots, lasts));
}

float AudioSource::PlaybackTime() const {
    return Mixer::Get().Lasts(m_Voice) ? Mixer::Get().Position(m_Voice) : m_StartTime;
}

void AudioSource::SetPlaybackTime(float seconds) {
    if (Mixer::Get().Lasts(m_Voice)) {
        Mixer::Get().Seek(m_Voice, seconds);
    } else {
        m_StartTime = seconds;
    }
}

void AudioSource::OnEnable() {
    Application::On(Phase::Simulation).Connect(this, [this] { Refresh(); });
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Application::On(Phase::Simulation).Disconnect(this);
    Stop();
}

void AudioSource::Refresh() {
    Mixer& mixer = Mixer::Get();
    if (m_Voice != Mixer::VoiceId::None) mixer.Control(m_Voice, ControlsFor(1, loop));
    // Ended one-shots go first, so that the emptiness check below sees only those that last.
    std::erase_if(m_OneShots, [&](const OneShot& shot) { return !mixer.Lasts(shot.voice); });
    for (const OneShot& shot : m_OneShots) mixer.Control(shot.voice, ControlsFor(shot.volume, false));
    // Comes last, since it destroys the object that owns this component.
    if (m_DestroyWhenSilent && m_OneShots.empty()) Owner().Destroy();
}

Vector2 AudioSource::SpatialGain() const {
    const AudioListener* listener = AudioListener::Current();
    if (!listener || spatialBlend <= 0) return Vector2(1);

    const Transform& ears = listener->GetTransform();
    const Vector3 offset = GetTransform().Position() - ears.Position();
    const float distance = glm::length(offset);
    // The last tenth of the range fades out, so that crossing its edge is not heard.
    const float edge = InverseLerp(maxDistance, maxDistance * 0.9f, distance);
    // With the default distances, a source 475 away has an edge of 0.5 and a loudness of 1 / 475 *
    // 0.5, about 0.001. Distance 0 takes the first branch and is not divided by, as long as
    // minDistance is not negative.
    const float loudness = distance <= minDistance ? 1 : minDistance / distance * edge;
    const float side = glm::dot(Normalized(offset), ears.Right());
    // The near ear keeps full gain while the far one fades: a side of 0 gives 1 and 1, 0.5 gives
    // about 0.71 left and 1 right, and 1 gives 0 and 1.
    const Vector2 pan = glm::sqrt(glm::clamp(Vector2(1 - side, 1 + side), 0.f, 1.f));
    return Lerp(Vector2(1), pan * loudness, spatialBlend);
}

Mixer::Controls AudioSource::ControlsFor(float volumeScale, bool looping) const {
    // Muting sends a gain of 0 and does not stop the voice, so the sound moves on unheard. The
    // scale may lift the gain above 1; the mixer caps it at 4.
    return {SpatialGain() * (mute ? 0 : Clamp01(volume) * volumeScale), pitch, looping, m_Paused};
}

}  // namespace noxa
