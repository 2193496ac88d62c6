#pragma once

#include "engine/assets/asset.h"
#include "engine/nav/baked_nav_mesh.h"
#include "engine/scene/component.h"

namespace noxa {

/// A baked navigation mesh as an asset, from a ".navmesh" file.
class NavMeshData final : public Asset {
public:
    static void Describe(TypeBuilder<NavMeshData>&) {}

    explicit NavMeshData(BakedNavMesh baked) : mesh(std::make_shared<const BakedNavMesh>(std::move(baked))) {}

    const std::shared_ptr<const BakedNavMesh> mesh;
};

/// Makes its data part of the `NavMesh` while it is enabled. The data lies where it was baked, wherever the object is.
class NavMeshSurface final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshSurface>& type);

    Ref<NavMeshData> Data() const { return m_Data; }
    void SetData(Ref<NavMeshData> data);

private:
    void OnEnable() override { Publish(); }
    void OnDisable() override { Publish(); }
    void Publish();

    Ref<NavMeshData> m_Data;
};

}  // namespace noxa
