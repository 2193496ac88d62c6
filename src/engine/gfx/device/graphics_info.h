#pragma once

#include <string>

#include "engine/reflect/type_builder.h"

namespace noxa {

/// What has been asked of the device since the cameras of the latest frame began.
struct DrawStats {
    static DrawStats& Current();

    /// These are counted without an open screen too.
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;

    int meshUploads = 0;
    int textureUploads = 0;
    int programsCompiled = 0;
};

/// The graphics device. The settings "GraphicsDeviceName", "GraphicsDeviceId", "SupportsInstancing" and
/// "SupportsAstc" take the place of what it says.
class GraphicsInfo {
public:
    static void Describe(TypeBuilder<GraphicsInfo>& type);

    static std::string DeviceName();
    static int DeviceId();
    static std::string Version();
    static bool SupportsInstancing();
    /// For square blocks of so many pixels a side.
    static bool SupportsAstc(int blockSize);
};

}  // namespace noxa
