#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/gfx/cameras/camera.h"
#include "engine/reflect/function.h"

namespace noxa {

struct BoundingSphere {
    Vector3 position;
    float radius = 0;
};

struct CullingChange {
    bool HasBecomeVisible() const { return isVisible && !wasVisible; }
    bool HasBecomeInvisible() const { return !isVisible && wasVisible; }

    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    int band = 0;
    int previousBand = 0;  ///< In a sphere's first report, the band beyond the last bound.
};

/// Watches spheres for one camera, and reports those that change their visibility or their distance band, just before
/// that camera draws. A sphere's first state counts as a change.
///
/// A sphere's band is the number of bounds that are not above its distance: band 0 is nearer than the first bound, and
/// past the last bound is one more band. The band does not decide visibility, which is the camera's view alone. The
/// distance is to the sphere's nearest point, or to its centre if `distanceToCentre` is set. Destroying the group
/// ends the reports, also from inside one.
class CullingGroup {
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    /// Runs the groups of a camera; the pipeline calls it.
    static void UpdateAll(const Camera& camera);
    /// Reports now, for a caller that cannot wait until the camera draws.
    void Update(const Camera& camera);

    /// The caller keeps the spheres and changes them freely; they must stay where they are. All of them are watched.
    void SetSpheres(std::span<BoundingSphere> spheres);
    /// Watches the first so many; those that come back into the count are reported afresh.
    void SetSphereCount(int count);
    int SphereCount() const { return static_cast<int>(m_States.size()); }
    /// Moves the last watched sphere, with its state, into that slot, and watches one less.
    void EraseSwapBack(int index);
    /// In rising order. Every sphere is reported afresh.
    void SetBandBounds(std::span<const float> distances);

    /// As last reported. These two and `EraseSwapBack` throw `Error` for a sphere that is not watched.
    bool IsVisible(int index) const;
    int Band(int index) const;

    Ref<Camera> targetCamera;
    /// Distances are measured from this transform; else from the point; else from the camera.
    Ref<Transform> distanceReference;
    std::optional<Vector3> distanceReferencePoint;
    bool enabled = true;
    bool distanceToCentre = false;
    Callback<CullingChange> onStateChanged;

private:
    struct State {
        bool operator==(const State&) const = default;

        bool reported = false;
        bool visible = false;
        int band = 0;
    };

    size_t CheckedIndex(int index) const;

    std::span<BoundingSphere> m_Spheres;
    std::vector<State> m_States;
    std::vector<float> m_Bounds;
    std::shared_ptr<CullingGroup*> m_Self;  // Points to null once the group is gone.
};

}  // namespace noxa
