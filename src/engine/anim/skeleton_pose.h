#pragma once

#include <vector>

#include "engine/scene/transform.h"

namespace noxa {

/// The matrices of a figure's skeleton relative to its root, in one flat list: the transforms below the root that its
/// skins' bones hang from, each after its parent. They are worked out from the local placements alone
/// (`Transform::LocalMatrix`), so a pose that the bones have not taken yet counts, and no transform is written.
class SkeletonPose {
public:
    /// The node of `transform`, added with those between it and `root` if need be; `kRoot` for the root itself and
    /// `kNone` for one that is not below it. Forgets every node first if the hierarchy has changed shape or the root
    /// is another. Main thread only.
    int NodeOf(const Transform& transform, const Transform& root);
    static constexpr int kRoot = -1, kNone = -2;
    /// The transform of a node, and the node of its parent.
    const Transform& NodeTransform(int node) const { return *m_Nodes[node]; }
    int ParentOf(int node) const { return m_Parents[node]; }
    /// Changes whenever nodes are forgotten, here or in any other skeleton.
    uint64_t Generation() const { return m_Generation; }

    /// Works every node's matrix out. Reads the transforms and writes only this, so that it may run on the pool.
    void Compute();
    /// From the node's space to the root's; the identity for `kRoot`.
    const Matrix4& RootFrom(int node) const { return node == kRoot ? kIdentity : m_RootFrom[node]; }

private:
    static inline const Matrix4 kIdentity{1};
    static inline uint64_t s_Generations = 0;

    const Transform* m_Root = nullptr;
    uint32_t m_Lineage = 0;
    uint64_t m_Generation = 0;
    std::vector<const Transform*> m_Nodes;
    std::vector<int> m_Parents;  // Of each node, earlier in the list, or `kRoot`.
    std::vector<Matrix4> m_RootFrom;
};

}  // namespace noxa
