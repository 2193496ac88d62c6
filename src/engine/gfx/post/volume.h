#pragma once

#include "engine/gfx/post/volume_component.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace noxa {

/// Effect settings, at most one of each type.
class VolumeProfile final : public Asset {
public:
    static void Describe(TypeBuilder<VolumeProfile>& type);

    bool Has(const Type& type) const { return Get(type) != nullptr; }
    VolumeComponent* Get(const Type& type) const;
    /// With nothing overridden. Throws `Error` if it has one already, and for a type that is no `VolumeComponent`.
    VolumeComponent& Add(const Type& type);
    void Remove(const Type& type);

    template <class T>
    T* Get() const {
        return static_cast<T*>(Get(TypeOf<T>()));
    }
    template <class T>
    T& Add() {
        return static_cast<T&>(Add(TypeOf<T>()));
    }

    /// Its components are copied too.
    Asset& Clone() const override;

    std::vector<Ref<VolumeComponent>> components;
};

/// Applies a profile everywhere, or in a box about its object.
class Volume final : public Component {
public:
    static void Describe(TypeBuilder<Volume>& type);

    /// First replaces the shared profile, for this volume, with a copy or a new one.
    VolumeProfile& OwnProfile();
    void SetOwnProfile(Ref<VolumeProfile> profile) { m_Own = std::move(profile); }
    /// The one that it applies.
    VolumeProfile* Profile() const { return (m_Own ? m_Own : sharedProfile).Get(); }

    float WeightAt(Vector3 position) const;

    Ref<VolumeProfile> sharedProfile;
    bool isGlobal = true;
    Vector3 size{1};
    float blendDistance = 0;  ///< Outside the box, it fades over this distance.
    float weight = 1;
    float priority = 0;  ///< A higher one is blended over a lower one.

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<VolumeProfile> m_Own;
};

/// The blend of all volumes for the camera that is drawing. A component of it has the defaults where no volume
/// overrides them, and is `active` if a volume had a say in it.
class VolumeStack {
public:
    static VolumeStack& Current();

    /// The pipeline calls it for each camera with post-processing.
    void Update(Vector3 trigger, LayerMask layers);

    VolumeComponent& Get(const Type& type);
    template <class T>
    T& Get() {
        return static_cast<T&>(Get(TypeOf<T>()));
    }

private:
    struct Entry {
        Ref<VolumeComponent> blended;
        Ref<VolumeComponent> defaults;
    };

    void Apply(const VolumeProfile& profile, float weight);

    std::vector<Entry> m_Entries;
};

}  // namespace noxa
