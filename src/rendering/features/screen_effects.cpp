/*
 * Registers the fields of four volume effects, whose defaults and limits stand in the header.
 * `PostProcessController` plays its pulses on the ripple and the colour mask, and
 * `PipelinePostProcessRF` reads all four from the volume stack. `RadialBlur` alone registers no
 * constructor and marks none of its fields `Scripted`.
 */
#include "rendering/features/screen_effects.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void Ripple::Describe(TypeBuilder<Ripple>& type) {
    type.Constructor<>()
        .Field("offset", &Ripple::offset, Stored | Scripted)
        .Field("range", &Ripple::range, Stored | Scripted)
        .Field("cycle", &Ripple::cycle, Stored | Scripted)
        .Field("Factor", &Ripple::Factor, Stored | Scripted);
}

void ColorMask::Describe(TypeBuilder<ColorMask>& type) {
    type.Constructor<>()
        .Field("tint", &ColorMask::tint, Stored | Scripted)
        .Field("intensity", &ColorMask::intensity, Stored | Scripted);
}

void RadialBlur::Describe(TypeBuilder<RadialBlur>& type) {
    type.Field("center", &RadialBlur::center, Stored)
        .Field("start", &RadialBlur::start, Stored)
        .Field("layers", &RadialBlur::layers, Stored)
        .Field("factor", &RadialBlur::factor, Stored);
}

void SceneBloom::Describe(TypeBuilder<SceneBloom>& type) {
    type.Constructor<>().Field("factor", &SceneBloom::factor, Stored | Scripted);
}

}  // namespace noxa
