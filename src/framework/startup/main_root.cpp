/*
 * Finds `Main` by its object's name and keeps the reference, and advances a clock that it shares
 * with the shaders each frame. While the reference is empty, each `Instance` call searches again.
 */
#include "framework/startup/main_root.h"

#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/gfx/shading/shader.h"

namespace noxa {
namespace {

constexpr float kShaderClockPeriod = 90;
const PropertyId kShaderTime("g_time");

struct KnownMain {
    Ref<Main> instance;
};

}  // namespace

void Main::Describe(TypeBuilder<Main>&) {}

Main* Main::Instance() {
    Ref<Main>& instance = Service<KnownMain>().instance;
    if (!instance) {
        if (const SceneObject* object = SceneObject::Find(kObjectName)) instance = object->GetComponent<Main>();
    }
    return instance.Get();
}

void Main::OnCreate() {
    Owner().KeepAcrossScenes();
}

void Main::Update() {
    globalShaderTime += Time::Delta();
    // Subtracting the period instead of resetting to zero keeps the overshoot, so 90.25 becomes
    // 0.25.
    if (globalShaderTime > kShaderClockPeriod) globalShaderTime -= kShaderClockPeriod;
    Shader::Globals().SetFloat(kShaderTime, globalShaderTime);
}

}  // namespace noxa
