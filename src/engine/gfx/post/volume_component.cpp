/*
 * Gives effect parameters their clamping, their blending and the form in which content and scripts
 * see them. A component finds its parameters by walking the stored members of its type, and
 * volumes then blend them through VolumeParameter without knowing the value types. Blending
 * changes the value alone and leaves the override state to its owner.
 */
#include "engine/gfx/post/volume_component.h"

namespace noxa {
namespace {

template <class T>
constexpr std::string_view kParameterName = std::is_same_v<T, float>     ? "FloatParameter"
                                            : std::is_same_v<T, int>     ? "IntParameter"
                                            : std::is_same_v<T, Vector2> ? "Vector2Parameter"
                                            : std::is_same_v<T, Color>   ? "ColorParameter"
                                                                         : "TextureParameter";

}  // namespace

void VolumeParameter::Describe(TypeBuilder<VolumeParameter>& type) {
    type.Field("overrideState", &VolumeParameter::overrideState, Scripted);
}

template <class T>
void Parameter<T>::Describe(TypeBuilder<Parameter>& type) {
    // The optional "override" stands for two fields: a given value is set and overrides, while
    // none turns the override off and leaves the value.
    type.Name(kParameterName<T>)
        .Property(
            "override",
            [](const Parameter& self) { return self.overrideState ? std::optional(self.m_Value) : std::nullopt; },
            [](Parameter& self, std::optional<T> value) {
                self.overrideState = value.has_value();
                if (value) self.Set(*value);
            },
            Stored)
        .Property("value", &Parameter::Get, &Parameter::Set, Scripted)
        .Method("Override", &Parameter::Override, Scripted);
}

template <class T>
void Parameter<T>::Set(T value) {
    if constexpr (std::is_arithmetic_v<T>) {
        if (m_Range) value = Clamp(value, m_Range->first, m_Range->second);
    }
    m_Value = std::move(value);
}

template <class T>
void Parameter<T>::Blend(const VolumeParameter& other, float weight) {
    const T& target = static_cast<const Parameter&>(other).m_Value;
    // The other parameter must have the same value type, as the cast is unchecked. Textures have
    // nothing between them, so any weight takes the other one whole. An int is rounded: from 2
    // towards 5 at weight 0.4 makes 3.2, and so 3.
    if (weight >= 1 || std::is_same_v<T, Ref<Texture>>) {
        m_Value = target;
    } else if constexpr (std::is_same_v<T, int>) {
        m_Value = RoundToInt(Lerp<float>(m_Value, target, weight));
    } else if constexpr (!std::is_same_v<T, Ref<Texture>>) {
        m_Value = Lerp(m_Value, target, weight);
    }
}

// The member templates are defined in this file, so a new value type needs a line here and a name
// in kParameterName.
template class Parameter<float>;
template class Parameter<int>;
template class Parameter<Vector2>;
template class Parameter<Color>;
template class Parameter<Ref<Texture>>;

void VolumeComponent::Describe(TypeBuilder<VolumeComponent>& type) {
    type.Field("active", &VolumeComponent::active, Stored | Scripted)
        .Method("IsActive", &VolumeComponent::IsActive, Scripted)
        .Method("IsTileCompatible", &VolumeComponent::IsTileCompatible, Scripted);
}

std::span<VolumeParameter* const> VolumeComponent::Parameters() {
    // Gathered once, as pointers to this object's own fields. The order comes from the type, so an
    // index means the same field in two components of one type, which blending relies on.
    if (m_Parameters.empty()) {
        const Type& parameter = TypeOf<VolumeParameter>();
        for (const Member* member : GetType().StoredMembers()) {
            if (member->GetSlot().kind != Slot::Kind::Record || !member->GetSlot().type().Is(parameter)) continue;
            m_Parameters.push_back(static_cast<VolumeParameter*>(member->Get(ToValue(*this)).AddressAs(parameter)));
        }
    }
    return m_Parameters;
}

}  // namespace noxa
