#include "engine/nav/nav_mesh_surface.h"

#include "engine/nav/nav_world.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type) {
    type.Property("data", &NavMeshSurface::Data, &NavMeshSurface::SetData, Stored | Scripted);
}

void NavMeshSurface::SetData(Ref<NavMeshData> data) {
    m_Data = std::move(data);
    if (IsActiveAndEnabled()) Publish();
}

void NavMeshSurface::Publish() {
    Service<NavWorld>().SetSurface(*this, IsActiveAndEnabled() && m_Data ? m_Data->mesh : nullptr);
}

}  // namespace noxa
