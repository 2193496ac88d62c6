/*
 * Keeps a flat list of skeleton nodes and computes their matrices relative to the root in one
 * pass. NodeOf fills the list, and Compute must run again after nodes are added or the pose
 * changes.
 */
#include "engine/anim/skeleton_pose.h"

#include <algorithm>

namespace noxa {

int SkeletonPose::NodeOf(const Transform& transform, const Transform& root) {
    if (m_Root != &root || m_Lineage != Transform::LineageRevision()) {
        m_Root = &root;
        m_Lineage = Transform::LineageRevision();
        m_Generation = ++s_Generations;
        m_Nodes.clear();
        m_Parents.clear();
    }
    if (&transform == &root) return kRoot;
    if (const auto found = std::ranges::find(m_Nodes, &transform); found != m_Nodes.end()) {
        return static_cast<int>(found - m_Nodes.begin());
    }
    const Transform* parent = transform.Parent();
    if (!parent) return kNone;
    // Ancestors are added first, so a parent's index is lower than its child's.
    const int above = NodeOf(*parent, root);
    if (above == kNone) return kNone;
    m_Nodes.push_back(&transform);
    m_Parents.push_back(above);
    return static_cast<int>(m_Nodes.size()) - 1;
}

void SkeletonPose::Compute() {
    m_RootFrom.resize(m_Nodes.size());
    for (size_t node = 0; node < m_Nodes.size(); ++node) {
        const Matrix4 local = m_Nodes[node]->LocalMatrix();
        // The parent's matrix is already done, because parents come earlier in the list.
        m_RootFrom[node] = m_Parents[node] == kRoot ? local : m_RootFrom[m_Parents[node]] * local;
    }
}

}  // namespace noxa
