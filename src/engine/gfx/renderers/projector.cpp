/*
 * Keeps the enabled projectors in a shared list and works out the matrix each one projects with.
 * Enabling and disabling are what add a projector to that list and take it out, so `All` leaves
 * out disabled ones.
 */
#include "engine/gfx/renderers/projector.h"

#include "engine/gfx/cameras/view_matrices.h"
#include "engine/gfx/enabled_list.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void Projector::Describe(TypeBuilder<Projector>& type) {
    type.Field("material", &Projector::material, Stored | Scripted)
        .Field("orthographic", &Projector::orthographic, Stored | Scripted)
        .Field("orthographicSize", &Projector::orthographicSize, Stored | Scripted)
        .Field("fieldOfView", &Projector::fieldOfView, Stored | Scripted)
        .Field("aspectRatio", &Projector::aspectRatio, Stored | Scripted)
        .Field("nearClipPlane", &Projector::nearClipPlane, Stored | Scripted)
        .Field("farClipPlane", &Projector::farClipPlane, Stored | Scripted)
        .Field("ignoreLayers", &Projector::ignoreLayers, Stored | Scripted);
}

std::span<Projector* const> Projector::All() {
    return EnabledList<Projector>::All();
}

Matrix4 Projector::WorldToClip() const {
    // Read from right to left: the view moves a world point into the projector's space, then the
    // projection takes it to clip space. The object's scale plays no part, as just position and
    // rotation are passed.
    return ProjectionOf(*this, aspectRatio) * ViewFrom(GetTransform().Position(), GetTransform().Rotation());
}

void Projector::OnEnable() {
    EnabledList<Projector>::Add(this);
}

void Projector::OnDisable() {
    EnabledList<Projector>::Remove(this);
}

}  // namespace noxa
