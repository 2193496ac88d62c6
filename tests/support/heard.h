#pragma once

#include "engine/audio/mixer.h"

namespace noxa::test {

/// Records what the mixer puts out while it lives.
class Heard {
public:
    Heard() {
        Mixer::Get().mixed.Connect(
            [this](std::span<const float> block) {
                for (size_t i = 0; i < block.size(); i += 2) frames.emplace_back(block[i], block[i + 1]);
            },
            this);
    }
    ~Heard() {
        if (Mixer* mixer = FindService<Mixer>()) mixer->mixed.DisconnectIdentity(this);
    }

    /// The loudest left and right samples since the last call.
    Vector2 TakePeak() {
        Vector2 peak;
        for (const Vector2& frame : std::exchange(frames, {})) peak = glm::max(peak, glm::abs(frame));
        return peak;
    }

    std::vector<Vector2> frames;
};

}  // namespace noxa::test
