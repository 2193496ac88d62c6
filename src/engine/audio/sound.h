#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/bytes.h"

namespace noxa {

/// Decoded sound of one or two channels, interleaved. A frame is one sample of each channel.
struct Sound {
    /// Both throw `Error` for a damaged file, and keep the first two channels of one that has more.
    static Sound FromWav(ByteSpan file);
    static Sound FromOgg(ByteSpan file);

    size_t FrameCount() const { return samples.size() / channels; }
    float Seconds() const { return static_cast<float>(FrameCount()) / frequency; }

    int channels = 1;
    int frequency = 44100;
    std::vector<int16_t> samples;
};

}  // namespace noxa
