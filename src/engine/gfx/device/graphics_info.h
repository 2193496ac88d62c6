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

    /// The main thread's time inside the driver's draws, clears and uploads, while `timeDriver` is set: with a
    /// software renderer, the part of its work that it does on the caller's thread, and its waits for the others.
    double driverSeconds = 0;
    static inline bool timeDriver = false;
};

/// How many textures, meshes and programs live on the device; a leak shows as a count that keeps growing.
struct DeviceResources {
    static inline int live = 0;
};

/// Adds the time from its making to its end to `DrawStats::driverSeconds`, if that is asked for.
class DriverTime {
public:
    DriverTime();
    ~DriverTime();
    DriverTime(const DriverTime&) = delete;
    DriverTime& operator=(const DriverTime&) = delete;

private:
    double m_Start = -1;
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
