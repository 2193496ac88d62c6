#pragma once

#include <optional>
#include <vector>

#include "engine/gfx/resources/texture.h"

namespace noxa {

/// A value of an effect that a volume may or may not set. Content gives just the value, which overrides.
struct VolumeParameter {
    static void Describe(TypeBuilder<VolumeParameter>& type);

    virtual ~VolumeParameter() = default;
    /// Moves the value towards that of another parameter of its type.
    virtual void Blend(const VolumeParameter& other, float weight) = 0;

    bool overrideState = false;
};

template <class T>
class Parameter final : public VolumeParameter {
public:
    static void Describe(TypeBuilder<Parameter>& type);

    explicit Parameter(T value = {}) : m_Value(std::move(value)) {}
    Parameter(T value, T lowest, T highest) requires std::is_arithmetic_v<T> : m_Value(value),
                                                                               m_Range({lowest, highest}) {}

    const T& Get() const { return m_Value; }
    /// Both clamp to the range.
    void Set(T value);
    void Override(T value) {
        Set(std::move(value));
        overrideState = true;
    }

    void Blend(const VolumeParameter& other, float weight) override;

private:
    T m_Value;
    std::optional<std::pair<T, T>> m_Range;
};

using FloatParameter = Parameter<float>;
using IntParameter = Parameter<int>;
using Vector2Parameter = Parameter<Vector2>;
using ColorParameter = Parameter<Color>;
using TextureParameter = Parameter<Ref<Texture>>;

/// The settings of one effect. Its parameters are those of its stored fields that are a `Parameter`.
class VolumeComponent : public Asset {
public:
    static void Describe(TypeBuilder<VolumeComponent>& type);

    /// Whether the effect shows with these values.
    virtual bool IsActive() const { return active; }
    virtual bool IsTileCompatible() const { return false; }

    /// In the order of the description.
    std::span<VolumeParameter* const> Parameters();

    bool active = true;  ///< Without it a profile's component takes no part in the blend.

private:
    std::vector<VolumeParameter*> m_Parameters;
};

}  // namespace noxa
