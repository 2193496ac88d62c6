#pragma once

#include "engine/gfx/stage.h"
#include "support/content.h"
#include "support/script/lua_fixture.h"

namespace noxa::test {

/// A flat stage with the rendering layer's types, the sample's shaders and pipeline, and Lua. Its camera is the
/// main one, and white ambient light is all the light there is.
class RenderTest : public StageTest, public LuaRunner {
protected:
    RenderTest();

    static Material& SampleMaterial(std::string_view shader, Color color = Color::white);
    template <class T>
    static T& AddNew(Vector3 position = {}) {
        SceneObject& object = SceneObject::Create(TypeOf<T>().Name());
        object.GetTransform().SetPosition(position);
        return object.AddComponent<T>();
    }
    /// Looks straight down on the origin from 10 above.
    void LookDown(float halfSize);

    static constexpr std::string_view kGround = "QLV_Shaders/Scene/DiBiao/DiBiao_LightCtrl";
    static constexpr std::string_view kProp = "QLV_Shaders/Scene/WuJian/CubeMap_WuJian";
    static constexpr std::string_view kActor = "QLV_Shaders/EnvCubeMap/CubeMap_Actor";
};

}  // namespace noxa::test
