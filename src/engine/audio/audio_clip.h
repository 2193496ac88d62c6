#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "engine/audio/sound.h"

namespace noxa {

/// A sound as an asset, from a ".wav" or ".ogg" file.
class AudioClip final : public Asset {
public:
    static void Describe(TypeBuilder<AudioClip>& type);

    explicit AudioClip(Sound sound = {}) : m_Sound(std::make_shared<const Sound>(std::move(sound))) {}

    /// Shared with the mixer, so a clip may be destroyed while it is heard.
    const std::shared_ptr<const Sound>& GetSound() const { return m_Sound; }
    float Length() const { return m_Sound->Seconds(); }

    Asset& Clone() const override;

private:
    std::shared_ptr<const Sound> m_Sound;
};

}  // namespace noxa
