#pragma once

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/post/volume.h"
#include "engine/gfx/resources/texture.h"
#include "engine/tween/tween.h"

namespace noxa {

/// Lets scripts switch a camera's post-processing, edit a volume's own profile, and play pulses on it.
class PostProcessController final : public Component {
public:
    static void Describe(TypeBuilder<PostProcessController>& type);

    /// Without camera data it is off, and stays so.
    bool PostProcessEnabled() const { return cameraData && cameraData->renderPostProcessing; }
    void SetPostProcessEnabled(bool enabled);

    /// Makes every effect of the profile inactive.
    void DisableAll();
    bool Has(const Type& type) const { return Get(type) != nullptr; }
    VolumeComponent* Get(const Type& type) const { return volume ? volume->OwnProfile().Get(type) : nullptr; }
    /// Throws `Error` without a volume, and for a type that the profile has already.
    VolumeComponent& Add(const Type& type) { return volume->OwnProfile().Add(type); }
    void Remove(const Type& type);

    /// Each needs its effect in the profile. Without `recreate` a pulse replays the times that it was first given.
    void PlayRipple(float time, bool recreate);
    /// `lifeTime` includes the two fades.
    void PlayColorMask(float fadeInTime, float fadeOutTime, float lifeTime, Color color, bool recreate);
    /// Grades by one of `lutTextures`, or not at all if there is none of that name. Answers whether there is.
    bool SetLutTexture(std::string_view name);

    Ref<CameraData> cameraData;
    Ref<Volume> volume;
    std::vector<Ref<Texture2D>> lutTextures;

private:
    template <class Effect>
    Effect* Find() const {
        return static_cast<Effect*>(Get(TypeOf<Effect>()));
    }
    /// Overrides a parameter of whichever such effect the profile has as the tween runs.
    template <class Effect>
    Tween Sweep(FloatParameter Effect::*parameter, float from, float to, float seconds);

    Tween m_RipplePulse;
    Tween m_ColorMaskPulse;
};

}  // namespace noxa
