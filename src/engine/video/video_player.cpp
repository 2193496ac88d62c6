/*
 * Plays a video by letting m_Time lead both a mixer voice and the pictures decoded on the pool.
 * Prepare opens the file in a job; Play records the wish, and Advance, connected while the
 * component is enabled, starts the sound and shows each picture when due. One picture is decoded
 * ahead in m_NextFrame, and the next is requested only once that is done, because the jobs share
 * one VideoFile. Stop drops all of this and overtakes a preparation still under way.
 */
#include "engine/video/video_player.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/waits.h"
#include "engine/os/environment.h"
#include "engine/reflect/field_path.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

std::string PathOf(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (url.starts_with(kScheme)) url.remove_prefix(kScheme.size());
    return (std::filesystem::path(Environment::Get().packageFolder) / url).string();
}

}  // namespace

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& type) {
    type.Property("url", &VideoPlayer::Url, &VideoPlayer::SetUrl, Stored | Scripted)
        .Field("volume", &VideoPlayer::volume, Stored | Scripted)
        .Field("loop", &VideoPlayer::loop, Stored | Scripted)
        .Field("playOnEnable", &VideoPlayer::playOnEnable, Stored | Scripted)
        .Field("target", &VideoPlayer::target, Stored | Scripted)
        .Field("targetField", &VideoPlayer::targetField, Stored | Scripted)
        .Field("prepareCompleted", &VideoPlayer::prepareCompleted, Stored | Scripted)
        .Field("started", &VideoPlayer::started, Stored | Scripted)
        .Field("finished", &VideoPlayer::finished, Stored | Scripted)
        .Field("errorReceived", &VideoPlayer::errorReceived, Stored | Scripted)
        .Property("isPreparing", &VideoPlayer::IsPreparing, Scripted)
        .Property("isPrepared", &VideoPlayer::IsPrepared, Scripted)
        .Property("isPlaying", &VideoPlayer::IsPlaying, Scripted)
        .Property("time", &VideoPlayer::PlaybackTime, Scripted)
        .Property("length", &VideoPlayer::Length, Scripted)
        .Property("texture", &VideoPlayer::GetTexture, Scripted)
        .Property("canSetAudioVolume", &VideoPlayer::CanSetAudioVolume, Scripted)
        .Method("Prepare", &VideoPlayer::Prepare, Scripted)
        .Method("Play", &VideoPlayer::Play, Scripted)
        .Method("Pause", &VideoPlayer::Pause, Scripted)
        .Method("Stop", &VideoPlayer::Stop, Scripted)
        .Method("SetAudioMute", &VideoPlayer::SetAudioMute, Scripted)
        .Method("GetAudioMute", &VideoPlayer::GetAudioMute, Scripted);
}

void VideoPlayer::SetUrl(std::string url) {
    if (url == m_Url) return;
    Stop();
    m_Url = std::move(url);
}

void VideoPlayer::Prepare() {
    // Tests and sets the flag in one step, so a second call while preparing does nothing. With a
    // movie open the flag is left alone.
    if (m_Movie || std::exchange(m_Preparing, true)) return;
    RunPreparation(++m_Attempt);
}

void VideoPlayer::Play() {
    m_WantsToPlay = true;
    Prepare();
}

void VideoPlayer::Pause() {
    // The movie, the time and the picture decoded ahead stay, so a later Play goes on from here.
    // The voice is given up; Begin makes a new one and seeks it.
    m_WantsToPlay = m_Running = false;
    if (m_Voice != Mixer::VoiceId::None) Mixer::Get().Stop(std::exchange(m_Voice, Mixer::VoiceId::None));
}

void VideoPlayer::Stop() {
    Pause();
    // A preparation in flight compares its number after waiting and then discards its result.
    // Running jobs hold their own share of the file, so dropping it here does not pull it from
    // under them.
    ++m_Attempt;
    m_Preparing = false;
    m_Movie.reset();
    m_NextFrame = {};
    m_Time = 0;
}

void VideoPlayer::SetAudioMute(int track, bool mute) {
    if (track == 0) m_Muted = mute;
}

// Runs on the pool, so it is static and touches no player. The first picture is taken from the
// file here, and the first request after it continues with the second. The sound is read through a
// track of its own, which leaves that position alone.
std::shared_ptr<VideoPlayer::Movie> VideoPlayer::Open(const std::string& path) {
    auto file = std::make_shared<VideoFile>(path);
    auto first = file->NextFrame();
    if (!first) throw Error("It has no pictures");
    auto sound = std::make_shared<const Sound>(VideoFile::ReadSound(path, ShutdownToken()));
    return std::make_shared<Movie>(Movie{file, std::move(sound), file->Length(), std::move(first->picture)});
}

void VideoPlayer::OnEnable() {
    Application::On(Phase::Simulation).Connect(this, [this] { Advance(); });
    if (playOnEnable) Play();
}

void VideoPlayer::OnDisable() {
    Application::On(Phase::Simulation).Disconnect(this);
    Stop();
}

void VideoPlayer::Dispose() {
    Component::Dispose();
    Stop();
    if (m_Texture) m_Texture->DestroyImmediate();
}

Task<> VideoPlayer::RunPreparation(uint64_t attempt) {
    // The path is worked out before the job starts, so the job does not read m_Url.
    const auto opening = RunOnPool([path = PathOf(m_Url)] { return Open(path); });
    co_await NextFrame();
    try {
        const auto movie = co_await opening;
        if (attempt != m_Attempt) co_return;
        // Shown before m_Movie is set and inside the try, as Show throws if the target lacks the
        // member; that then counts as a failed preparation. The exchange lets the picture's memory
        // go.
        Show(std::exchange(movie->firstPicture, {}));
        m_Movie = movie;
    } catch (const std::exception& error) {
        if (attempt == m_Attempt) Fail(error);
        co_return;
    }
    m_Preparing = false;
    // Comes before the event, since a handler may call Stop, after which there is no movie to
    // request from.
    RequestFrame(false);
    prepareCompleted.Fire(this);
}

void VideoPlayer::Advance() {
    if (!m_Movie || !m_WantsToPlay) return;
    if (!m_Running) return Begin();

    m_Time = std::min(m_Time + Time::UnscaledDelta(), m_Movie->length);
    Mixer::Get().Control(m_Voice, SoundControls());
    // While decoding lags, time and sound go on and the old picture stays.
    if (!m_NextFrame.IsDone()) return;

    std::shared_ptr<VideoFile::Frame> frame;
    try {
        frame = m_NextFrame.Result();
    } catch (const std::exception& error) {
        return Fail(error);
    }
    const bool over = m_Time >= m_Movie->length;
    // A picture at 0.40 waits until then. If it is shown at 0.50, the next request passes over the
    // one at 0.44, which ends at 0.48, and gets the one at 0.48. At the end, a picture still
    // waiting is shown before the round is closed.
    if (frame && (frame->time <= m_Time || over)) {
        RequestFrame(false);
        Show(frame->picture);
    } else if (over) {
        EndRound();
    }
}

void VideoPlayer::Begin() {
    m_Running = true;
    m_Voice = Mixer::Get().Play(m_Movie->sound, SoundControls());
    Mixer::Get().Seek(m_Voice, static_cast<float>(m_Time));
    // Fired last, so a handler sees the player running and may stop it.
    started.Fire(this);
}

void VideoPlayer::EndRound() {
    // Reset before the request, which takes m_Time as the moment to decode for.
    m_Time = 0;
    RequestFrame(true);
    if (loop) {
        Mixer::Get().Stop(m_Voice);
        m_Voice = Mixer::Get().Play(m_Movie->sound, SoundControls());
    } else {
        Pause();
    }
    finished.Fire(this);
}

void VideoPlayer::RequestFrame(bool rewind) {
    // The job gets copies and its own share of the file, never the player. Rewinding happens
    // inside it to keep the file to one job at a time.
    m_NextFrame = RunOnPool([file = m_Movie->file, now = m_Time, rewind] {
        if (rewind) file->Rewind();
        auto frame = file->NextFrame(now);
        return frame ? std::make_shared<VideoFile::Frame>(std::move(*frame)) : nullptr;
    });
}

void VideoPlayer::Show(const Picture& picture) {
    if (!m_Texture) {
        m_Texture = Create<Texture2D>();
        m_Texture->wrapMode = TextureWrap::Clamp;
    }
    m_Texture->SetPicture(picture);
    if (!target) return;
    // Looked up for each picture, so the target and its member may change during play.
    const auto field = FieldPath::Resolve(target->GetType(), targetField);
    if (!field) throw Error(Format("{0} has no member \"{1}\"", target->GetType().Name(), targetField));
    field->Set(Value(target), ToValue(m_Texture));
}

void VideoPlayer::Fail(const std::exception& error) {
    const std::string reason = Format("The video \"{0}\" cannot be played: {1}", m_Url, error.what());
    Log::Error(reason);
    // Stopping before the event lets a handler set another address or play again without being
    // undone.
    Stop();
    errorReceived.Fire(this, reason);
}

Mixer::Controls VideoPlayer::SoundControls() const {
    return {.gain = Vector2(m_Muted ? 0 : Clamp01(volume))};
}

}  // namespace noxa
