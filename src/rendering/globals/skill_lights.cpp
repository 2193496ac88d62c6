/*
 * Stores the values of a skill light and writes them to globals whose names end in the slot's
 * index. `PointLightPasser` fills and sends a private slot in each update, and sends a clear
 * colour when disabled.
 */
#include "rendering/globals/skill_lights.h"

#include "engine/gfx/shading/shader.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void LightData::Reset() {
    SetData(Color::white, {}, {});
    m_IsInUse = false;
}

void LightData::SetData(Color color, Vector4 pos, Vector4 param) {
    m_Color = color;
    m_Pos = pos;
    m_Param = param;
}

void LightData::InitShaderNameByIdx(int idx) {
    // Index 2 gives `g_skillLightColor2`, `g_skillLightpos2` and `g_skillLightParam2`.
    m_ColorName = Format("g_skillLightColor{0}", idx);
    m_PosName = Format("g_skillLightpos{0}", idx);
    m_ParamName = Format("g_skillLightParam{0}", idx);
}

void LightData::PassShaderData() const {
    // One name stands for all three, since they are set together.
    if (!m_ColorName) return;
    PropertyBlock& globals = Shader::Globals();
    globals.SetColor(m_ColorName, m_Color);
    globals.SetVector(m_PosName, m_Pos);
    globals.SetVector(m_ParamName, m_Param);
}

void PointLightPasser::Describe(TypeBuilder<PointLightPasser>& type) {
    type.Field("lightColor0", &PointLightPasser::lightColor0, Stored)
        .Field("lightParam0", &PointLightPasser::lightParam0, Stored);
}

void PointLightPasser::Pass(Color color) {
    m_Slot.SetData(color, {GetTransform().Position(), 0}, lightParam0);
    m_Slot.PassShaderData();
}

}  // namespace noxa
