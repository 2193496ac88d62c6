#pragma once

#include "engine/nav/nav_mesh.h"
#include "engine/scene/transform.h"

namespace noxa {

/// A jump, a ladder or a door: lets paths go straight between two points of one surface while it is activated.
class OffMeshLink final : public Component {
public:
    static void Describe(TypeBuilder<OffMeshLink>& type);

    bool Activated() const { return m_Activated; }
    void SetActivated(bool activated);

    /// The fields below are read when the link is enabled, and again by this call.
    void UpdatePositions();

    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    bool biDirectional = true;
    int area = 0;

private:
    void OnEnable() override { UpdatePositions(); }
    void OnDisable() override { Publish(); }
    void Publish();

    bool m_Activated = true;
    OffMeshLinkData m_Link;
};

}  // namespace noxa
