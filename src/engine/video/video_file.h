#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/sound.h"
#include "engine/core/threads.h"
#include "engine/gfx/resources/picture.h"

namespace noxa {

/// Decodes a local MP4 file. Any thread may use it, one at a time. Everything throws `Error` for a damaged file.
class VideoFile {
public:
    struct Frame {
        Picture picture;
        double time = 0;
    };

    /// The whole of the first sound track, in stereo; empty if there is none.
    static Sound ReadSound(const std::string& path, const CancelToken& cancel = {});

    explicit VideoFile(const std::string& path);
    ~VideoFile();

    double Length() const;
    /// The next picture, passing over those whose time is up by `now`. None after the last.
    std::optional<Frame> NextFrame(double now = 0);
    void Rewind();

private:
    struct State;

    std::unique_ptr<State> m_State;
};

}  // namespace noxa
