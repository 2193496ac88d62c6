/*
 * Draws the flares of the enabled sources, one quad for each picture. PlaceInView decides whether
 * a source counts for a camera and where it lies in clip space; AnyInView and RecordAll both go by
 * it, so they agree as long as nothing changes in between. The quads share one material, and what
 * differs between them goes through a shared property block.
 */
#include "engine/gfx/renderers/lens_flare.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/enabled_list.h"
#include "engine/gfx/pipeline/command_buffer.h"
#include "engine/gfx/resources/primitives.h"
#include "engine/gfx/resources/shared_asset.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

const PropertyId kUv("_FlareUv"), kPlace("_FlarePlace"), kSource("_FlareSource");

struct FlareValues {
    PropertyBlock block;
};

Material& FlareMaterial() {
    return SharedAsset(
        "Flare", []() -> auto& { return Create<Material>(&BuiltInShaders::Get("Builtin/Flare")); });
}

}  // namespace

void Flare::Element::Describe(TypeBuilder<Element>& type) {
    type.Field("area", &Element::area, Stored)
        .Field("position", &Element::position, Stored)
        .Field("size", &Element::size, Stored)
        .Field("color", &Element::color, Stored);
}

void Flare::Describe(TypeBuilder<Flare>& type) {
    type.Field("texture", &Flare::texture, Stored).Field("elements", &Flare::elements, Stored);
}

void LensFlare::Describe(TypeBuilder<LensFlare>& type) {
    type.Field("flare", &LensFlare::flare, Stored | Scripted)
        .Field("brightness", &LensFlare::brightness, Stored | Scripted)
        .Field("color", &LensFlare::color, Stored | Scripted)
        .Field("directional", &LensFlare::directional, Stored | Scripted);
}

void LensFlare::OnEnable() {
    EnabledList<LensFlare>::Add(this);
}

void LensFlare::OnDisable() {
    EnabledList<LensFlare>::Remove(this);
}

std::optional<Vector3> LensFlare::PlaceInView(const Camera& camera) const {
    if (!flare || brightness <= 0 || !camera.cullingMask.Contains(Owner().Layer())) return std::nullopt;
    // A w of 0 makes it a direction, on which the camera's position has no effect; it is negated
    // to point back at the light.
    const Vector4 source = directional ? Vector4(-GetTransform().Forward(), 0) : Vector4(GetTransform().Position(), 1);
    const Vector4 clip = camera.Projection() * camera.WorldToCamera() * source;
    // Behind a perspective camera w is negative, and dividing by it would mirror the point into
    // view.
    if (clip.w <= 0) return std::nullopt;
    const Vector3 place(Vector2(clip) / clip.w, directional ? 1 : clip.z / clip.w);
    // Clamping changes a point that is outside -1 to 1 on any axis, so equality means that it is
    // in view.
    return place == glm::clamp(place, -1.f, 1.f) ? std::optional(place) : std::nullopt;
}

bool LensFlare::AnyInView(const Camera& camera) {
    return std::ranges::any_of(EnabledList<LensFlare>::All(),
                               [&](LensFlare* each) { return each->PlaceInView(camera).has_value(); });
}

void LensFlare::RecordAll(const Camera& camera, CommandBuffer& commands) {
    PropertyBlock& block = Service<FlareValues>().block;
    for (const LensFlare* source : EnabledList<LensFlare>::All()) {
        const auto place = source->PlaceInView(camera);
        if (!place) continue;
        // The flare cannot be null here, since PlaceInView gives no place without one.
        block.SetTexture(shader_ids::kMainTex, source->flare->texture);
        block.SetVector(kSource, {*place * 0.5f + 0.5f, 0});
        for (const Flare::Element& element : source->flare->elements) {
            // The view is 2 high in clip space, so a size of 0.2 at brightness 1 gives 0.4. The
            // width is divided by the aspect to keep the picture square on the screen.
            const float height = 2 * element.size * source->brightness;
            // Positions above 1 lie across the middle from the light: with the light at (0.6,
            // 0.2), position 2 gives (-0.6, -0.2).
            block.SetVector(kPlace, {Vector2(*place) * (1 - element.position), height / camera.Aspect(), height});
            block.SetVector(kUv, {element.area.Min(), element.area.Size()});
            block.SetColor(shader_ids::kColor, element.color * source->color);
            commands.DrawMesh(PrimitiveMesh(Primitive::Quad), {}, FlareMaterial(), 0, 0, &block);
        }
    }
    // The block outlives the call, so it is emptied to keep nothing of the last flare.
    block.Clear();
}

}  // namespace noxa
