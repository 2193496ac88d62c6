#pragma once

#include "engine/audio/mixer.h"
#include "engine/core/task.h"
#include "engine/gfx/resources/texture.h"
#include "engine/reflect/event.h"
#include "engine/scene/component.h"
#include "engine/video/video_file.h"

namespace noxa {

/// Plays an MP4 file into a texture, and its sound into the mixer. It decodes on the pool and runs on unscaled time.
///
/// It may be prepared, and told to play, while its object is inactive; it then starts once it is shown. Disabling or
/// hiding it stops it.
class VideoPlayer final : public Component {
public:
    static void Describe(TypeBuilder<VideoPlayer>& type);

    /// A path, with or without "file://"; a relative one is inside the package. Another address stops the player.
    const std::string& Url() const { return m_Url; }
    void SetUrl(std::string url);

    /// Opens the file and shows its first picture. That ends in a later frame with `prepareCompleted` or
    /// `errorReceived`, so wait while `IsPreparing`, which always ends, and not until `IsPrepared`.
    void Prepare();
    bool IsPreparing() const { return m_Preparing; }
    bool IsPrepared() const { return m_Movie != nullptr; }

    /// Prepares first if need be.
    void Play();
    void Pause();
    /// Closes the file; the texture keeps the last picture.
    void Stop();
    bool IsPlaying() const { return m_Running; }

    double PlaybackTime() const { return m_Time; }
    double Length() const { return m_Movie ? m_Movie->length : 0; }
    /// Null until it is first prepared.
    Texture2D* GetTexture() const { return m_Texture.Get(); }

    /// Only track 0 is played; the others read as muted. Its volume can always be set.
    bool CanSetAudioVolume() const { return true; }
    void SetAudioMute(int track, bool mute);
    bool GetAudioMute(int track) const { return track != 0 || m_Muted; }

    float volume = 1;
    bool loop = false;
    bool playOnEnable = false;
    /// What shows the video, and its member that takes the texture: a raw image's "texture", a material's
    /// "mainTexture".
    Ref<Object> target;
    std::string targetField = "texture";

    Event<Ref<VideoPlayer>> prepareCompleted, started;
    /// At the end of each round.
    Event<Ref<VideoPlayer>> finished;
    /// With the reason, which is logged too. The player has stopped.
    Event<Ref<VideoPlayer>, std::string> errorReceived;

private:
    struct Movie {
        std::shared_ptr<VideoFile> file;  // One job at a time uses it.
        std::shared_ptr<const Sound> sound;
        double length = 0;
        Picture firstPicture;
    };

    static std::shared_ptr<Movie> Open(const std::string& path);

    void OnEnable() override;
    void OnDisable() override;
    void Dispose() override;
    Task<> RunPreparation(uint64_t attempt);
    void Advance();
    void Begin();
    void EndRound();
    void RequestFrame(bool rewind);
    void Show(const Picture& picture);
    void Fail(const std::exception& error);
    Mixer::Controls SoundControls() const;

    std::string m_Url;
    uint64_t m_Attempt = 0;  // Tells a preparation that it has been overtaken.
    bool m_Preparing = false;
    bool m_WantsToPlay = false;
    bool m_Running = false;
    bool m_Muted = false;
    double m_Time = 0;
    std::shared_ptr<Movie> m_Movie;
    Task<std::shared_ptr<VideoFile::Frame>> m_NextFrame;  // Null after the last.
    Ref<Texture2D> m_Texture;
    Mixer::VoiceId m_Voice = Mixer::VoiceId::None;
};

}  // namespace noxa
