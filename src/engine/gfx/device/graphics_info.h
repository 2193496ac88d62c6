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
    int meshPartUploads = 0;  ///< Uploads of only what had changed; `meshUploads` counts the whole ones.
    int textureUploads = 0;
    int programsCompiled = 0;

    /// The main thread's processor time inside the driver while a frame is drawn, while `timeDriver` is set: its
    /// draws, clears and uploads, and the targets, states, programs, values and textures that it is given for them.
    /// With a software renderer, that is the part of its work that it does on the caller's thread; its waits for its
    /// own threads, and the time that the system gives other processes meanwhile, are not in it. So the thread's
    /// own clock less this is the engine's own work, however busy the machine is.
    double driverSeconds = 0;
    int driverScopes = 0;  ///< How often the driver was entered from outside; each costs two reads of the clock.
    static inline bool timeDriver = false;
};

/// How many textures and meshes live on the device; a leak shows as a count that keeps growing. Programs are counted
/// apart: they are compiled once for each variant that something draws, so how many there are depends on what the
/// frames happened to show, while a program made again and again still shows as a count that keeps growing.
struct DeviceResources {
    static inline int live = 0;
    static inline int programs = 0;
};

/// Adds the thread's processor time from its making to its end to `DrawStats::driverSeconds`, if that is asked for.
/// It spans calls into the driver and nothing of the engine's own work between them. One inside another counts once.
class DriverTime {
public:
    DriverTime();
    ~DriverTime();
    DriverTime(const DriverTime&) = delete;
    DriverTime& operator=(const DriverTime&) = delete;

private:
    static inline thread_local int s_Open = 0;
    bool m_Counts;
    double m_Start = -1;
};

/// One call into the driver, timed as such.
template <class Result, class... Parameters, class... Arguments>
Result CallDriver(Result (*function)(Parameters...), Arguments... arguments) {
    const DriverTime driver;
    return function(arguments...);
}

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
