#pragma once

#include "engine/scene/scene_object.h"

namespace noxa {

/// The component of the object "==== Main ====", which the first scene must hold and which carries the singleton
/// managers. It keeps that object across scenes, and runs the shaders' clock "g_time".
class Main final : public Component {
public:
    static constexpr const char* kObjectName = "==== Main ====";

    static void Describe(TypeBuilder<Main>& type);
    /// Null if there is no such object.
    static Main* Instance();

    /// Seconds from 0 to 90, so that a shader's float keeps its precision.
    float globalShaderTime = 0;

private:
    void OnCreate() override;
    void Update() override;
};

}  // namespace noxa
