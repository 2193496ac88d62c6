/*
 * Blends the effect settings of the enabled volumes into one set for the camera that is drawing.
 * Update resets the stack's components to their defaults, orders the volumes by priority and
 * applies the profile of each one that has weight at the trigger; effects then read the result
 * through Get. Components are looked up by exact type, so one of a derived type does not count as
 * its base.
 */
#include "engine/gfx/post/volume.h"

#include "engine/core/pool.h"
#include "engine/gfx/enabled_list.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

VolumeComponent& NewComponent(const Type& type) {
    if (!type.Is(TypeOf<VolumeComponent>())) throw Error(Format("{0} is not a volume component", type.Name()));
    auto& component = static_cast<VolumeComponent&>(type.NewObject());
    component.SetName(type.Name());
    return component;
}

// Pairs parameters by index, so both components must be of the same type. Only values change; the
// override states stay as they are.
void Blend(VolumeComponent& into, VolumeComponent& from, float weight, bool overriddenOnly) {
    const auto targets = into.Parameters(), sources = from.Parameters();
    for (size_t index = 0; index < targets.size(); ++index) {
        if (!overriddenOnly || sources[index]->overrideState) targets[index]->Blend(*sources[index], weight);
    }
}

}  // namespace

void VolumeProfile::Describe(TypeBuilder<VolumeProfile>& type) {
    type.Constructor<>()
        .Field("components", &VolumeProfile::components, Stored | Scripted)
        .Method("Has", &VolumeProfile::Has, Scripted)
        .Method(
            "Get", [](const VolumeProfile& profile, const Type& wanted) { return profile.Get(wanted); }, Scripted)
        .Method(
            "Add", [](VolumeProfile& profile, const Type& wanted) { return &profile.Add(wanted); }, Scripted)
        .Method("Remove", &VolumeProfile::Remove, Scripted);
}

VolumeComponent* VolumeProfile::Get(const Type& type) const {
    for (const Ref<VolumeComponent>& component : components) {
        if (component && &component->GetType() == &type) return component.Get();
    }
    return nullptr;
}

VolumeComponent& VolumeProfile::Add(const Type& type) {
    if (Has(type)) throw Error(Format("The profile \"{0}\" has a {1} already", Name(), type.Name()));
    return *components.emplace_back(NewComponent(type));
}

void VolumeProfile::Remove(const Type& type) {
    std::erase(components, Get(type));
}

Asset& VolumeProfile::Clone() const {
    VolumeProfile& copy = Create<VolumeProfile>();
    copy.SetName(Name());
    for (const Ref<VolumeComponent>& component : components) {
        if (!component) continue;
        auto& own = static_cast<VolumeComponent&>(component->Clone());
        // Content knows only of overridden values, and so does a clone.
        Blend(own, *component, 1, false);
        copy.components.emplace_back(own);
    }
    return copy;
}

void Volume::Describe(TypeBuilder<Volume>& type) {
    type.Field("sharedProfile", &Volume::sharedProfile, Stored | Scripted)
        .Property("profile", &Volume::OwnProfile, &Volume::SetOwnProfile, Scripted)
        .Field("isGlobal", &Volume::isGlobal, Stored | Scripted)
        .Field("size", &Volume::size, Stored | Scripted)
        .Field("blendDistance", &Volume::blendDistance, Stored | Scripted)
        .Field("weight", &Volume::weight, Stored | Scripted)
        .Field("priority", &Volume::priority, Stored | Scripted);
}

VolumeProfile& Volume::OwnProfile() {
    // Made at the first call and then kept, so assigning another shared profile has no effect on
    // this volume until SetOwnProfile is given null.
    if (!m_Own) m_Own = sharedProfile ? static_cast<VolumeProfile&>(sharedProfile->Clone()) : Create<VolumeProfile>();
    return *m_Own;
}

float Volume::WeightAt(Vector3 position) const {
    if (isGlobal) return Clamp01(weight);
    // The absolute value keeps the bounds of the clamp in order when a size is negative.
    const Vector3 local = GetTransform().InverseTransformPoint(position), half = glm::abs(size) / 2.f;
    const Vector3 outside = local - glm::clamp(local, -half, half);
    // Measured in the world, so that the object's scale does not stretch the fade. With a box that
    // ends at 1, a point at 3 and a blend distance of 4, the distance is 2 and the weight is
    // halved. A distance of 0 is told apart because the fade has no length when the blend distance
    // is 0.
    const float distance = glm::length(TransformVector(GetTransform().LocalToWorld(), outside));
    return Clamp01(weight) * (distance == 0 ? 1 : InverseLerp(std::max(blendDistance, 0.f), 0, distance));
}

void Volume::OnEnable() {
    EnabledList<Volume>::Add(this);
}

void Volume::OnDisable() {
    EnabledList<Volume>::Remove(this);
}

VolumeStack& VolumeStack::Current() {
    return Service<VolumeStack>();
}

VolumeComponent& VolumeStack::Get(const Type& type) {
    for (const Entry& entry : m_Entries) {
        if (entry.blended && &entry.blended->GetType() == &type) return *entry.blended;
    }
    // The caller gets the component and not its entry, so the reference holds when more entries
    // are added, as when PostProcessor asks for Bloom and then for ColorLookup.
    VolumeComponent& blended = *m_Entries.emplace_back(NewComponent(type), NewComponent(type)).blended;
    blended.active = false;
    return blended;
}

void VolumeStack::Update(Vector3 trigger, LayerMask layers) {
    // Both references are followed below, so entries that lost either one go first; Get makes them
    // again on demand.
    std::erase_if(m_Entries, [](const Entry& entry) { return !entry.blended || !entry.defaults; });
    for (const Entry& entry : m_Entries) {
        Blend(*entry.blended, *entry.defaults, 1, false);
        entry.blended->active = false;
    }

    ScratchList<const Volume*> volumes;
    for (const Volume* volume : EnabledList<Volume>::All()) {
        if (!volume->Profile() || !layers.Contains(volume->Owner().Layer())) continue;
        // A volume goes in after those of equal priority, so among equals the one later in the
        // list is blended last.
        volumes.insert(std::ranges::upper_bound(volumes, volume->priority, {}, &Volume::priority), volume);
    }
    for (const Volume* volume : volumes) {
        // Each volume blends over the result so far: from 0, a value of 1 at weight 0.5 gives 0.5,
        // and then 3 at weight 0.5 gives 1.75. Weight 0 is skipped, as Apply would mark the
        // effects active.
        if (const float weight = volume->WeightAt(trigger); weight > 0) Apply(*volume->Profile(), weight);
    }
}

void VolumeStack::Apply(const VolumeProfile& profile, float weight) {
    for (const Ref<VolumeComponent>& component : profile.components) {
        if (!component || !component->active) continue;
        VolumeComponent& blended = Get(component->GetType());
        blended.active = true;
        Blend(blended, *component, weight, true);
    }
}

}  // namespace noxa
