/*
 * Looks effects up in the volume's own profile and overrides their parameters, either at once or
 * over time through tweens. The two pulses are kept after they end, so that a later call can
 * restart them instead of building them again. Each tween step finds its effect anew, so effects
 * may be removed or added while a pulse runs.
 */
#include "rendering/features/post_process_controller.h"

#include "engine/gfx/post/post_processor.h"
#include "engine/scene/scene_object.h"
#include "rendering/features/screen_effects.h"

namespace noxa {
namespace {

// The end is the offset at which `Ripple` stops being active, so a finished ripple switches itself
// off.
constexpr float kRippleStart = 0.3f, kRippleEnd = -1;

}  // namespace

void PostProcessController::Describe(TypeBuilder<PostProcessController>& type) {
    using Self = PostProcessController;
    type.Field("CameraData", &Self::cameraData, Stored | Scripted)
        .Field("Volume", &Self::volume, Stored | Scripted)
        .Field("LutTextures", &Self::lutTextures, Stored | Scripted)
        .Property("PostProcessEnabled", &Self::PostProcessEnabled, &Self::SetPostProcessEnabled, Scripted)
        .Method("DisableAll", &Self::DisableAll, Scripted)
        .Method("Has", &Self::Has, Scripted)
        .Method("Get", &Self::Get, Scripted)
        .Method("Add", &Self::Add, Scripted)
        .Method("Remove", &Self::Remove, Scripted)
        .Method("PlayRipple", &Self::PlayRipple, Scripted)
        .Method("PlayColorMask", &Self::PlayColorMask, Scripted)
        .Method("SetLutTexture", &Self::SetLutTexture, Scripted);
}

void PostProcessController::SetPostProcessEnabled(bool enabled) {
    if (cameraData) cameraData->renderPostProcessing = enabled;
}

void PostProcessController::DisableAll() {
    if (!volume) return;
    for (const Ref<VolumeComponent>& effect : volume->OwnProfile().components) {
        // The effect stays in the profile with its values. The pulses do not set this flag again.
        if (effect) effect->active = false;
    }
}

void PostProcessController::Remove(const Type& type) {
    if (volume) volume->OwnProfile().Remove(type);
}

template <class Effect>
Tween PostProcessController::Sweep(FloatParameter Effect::*parameter, float from, float to, float seconds) {
    const auto write = [this, parameter](float value) {
        if (Effect* effect = Find<Effect>()) (effect->*parameter).Override(value);
    };
    // Answers the fixed start, not the effect's present value, so a restarted tween does not begin
    // where the last run stopped.
    const auto start = [from] { return from; };
    return Tween::To(this, start, write, to, seconds);
}

void PostProcessController::PlayRipple(float time, bool recreate) {
    Ripple* ripple = Find<Ripple>();
    if (!ripple) return;
    if (recreate || !m_RipplePulse.IsActive()) {
        m_RipplePulse.Kill();
        m_RipplePulse =
            Tween::Sequence(this).SetAutoKill(false).Append(Sweep(&Ripple::offset, kRippleStart, kRippleEnd, time));
    }
    m_RipplePulse.Restart();
    // Puts the ring at its start right away; the offset may still be -1 from the last run.
    ripple->offset.Override(kRippleStart);
}

void PostProcessController::PlayColorMask(float fadeInTime, float fadeOutTime, float lifeTime, Color color,
                                          bool recreate) {
    ColorMask* mask = Find<ColorMask>();
    if (!mask) return;
    // Stands before the branch, so that a replayed pulse takes the new colour too.
    mask->tint.Override(color);
    if (recreate || !m_ColorMaskPulse.IsActive()) {
        m_ColorMaskPulse.Kill();
        // The hold is what the fades leave over: a life of 2 with two fades of 0.5 holds for 1. If
        // the fades exceed the life, the hold is 0 and the pulse outlasts it.
        m_ColorMaskPulse = Tween::Sequence(this)
                               .SetAutoKill(false)
                               .Append(Sweep(&ColorMask::intensity, 0, 1, fadeInTime))
                               .AppendInterval(std::max(lifeTime - fadeInTime - fadeOutTime, 0.f))
                               .Append(Sweep(&ColorMask::intensity, 1, 0, fadeOutTime));
    }
    m_ColorMaskPulse.Restart();
}

bool PostProcessController::SetLutTexture(std::string_view name) {
    ColorLookup* lookup = Find<ColorLookup>();
    if (!lookup) return false;
    // Null entries are passed over, and an empty name matches nothing, not even a table without a
    // name.
    const auto found = std::ranges::find_if(
        lutTextures, [&](const Ref<Texture2D>& table) { return table && !name.empty() && table->Name() == name; });
    lookup->active = found != lutTextures.end();
    lookup->texture.Override(lookup->active ? found->Get() : nullptr);
    return lookup->active;
}

}  // namespace noxa
