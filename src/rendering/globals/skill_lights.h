#pragma once

#include "engine/gfx/shading/property_id.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace noxa {

/// One slot for a point light that a skill places in the world, and that the shaders add by hand.
class LightData {
public:
    /// Frees the slot. Its globals keep their last values.
    void Reset();
    void SetData(Color color, Vector4 pos, Vector4 param);
    void InitShaderNameByIdx(int idx);
    /// Does nothing until the slot has its names.
    void PassShaderData() const;

    bool IsInUse() const { return m_IsInUse; }
    void SetIsInUse(bool inUse) { m_IsInUse = inUse; }

private:
    Color m_Color = Color::white;
    Vector4 m_Pos;
    Vector4 m_Param;
    PropertyId m_ColorName;
    PropertyId m_PosName;
    PropertyId m_ParamName;
    bool m_IsInUse = false;
};

/// Drives skill light 0 from its own position, without taking that slot: the later writer of a frame wins.
class PointLightPasser final : public Component {
public:
    static void Describe(TypeBuilder<PointLightPasser>& type);

    Color lightColor0 = Color::clear;
    Vector4 lightParam0;

private:
    void OnCreate() override { m_Slot.InitShaderNameByIdx(0); }
    void Update() override { Pass(lightColor0); }
    void OnDisable() override { Pass(Color::clear); }
    void Pass(Color color);

    LightData m_Slot;
};

}  // namespace noxa
