#include "engine/gfx/device/graphics_info.h"

#include <ctime>

#include "engine/core/hash.h"
#include "engine/core/service.h"
#include "engine/gfx/device/device.h"
#include "engine/os/settings.h"

namespace noxa {

namespace {

// The thread's own clock costs a system call, some hundred nanoseconds, but the device enters the driver only once
// for each draw and each change of target, so a frame reads it a few hundred times; a clock that runs on while the
// thread waits would count the other processes of a busy machine as the driver's time.
double ThreadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

}  // namespace

DrawStats& DrawStats::Current() {
    return Service<DrawStats>();
}

DriverTime::DriverTime() : m_Counts(DrawStats::timeDriver) {
    if (m_Counts && s_Open++ == 0) {
        ++DrawStats::Current().driverScopes;
        m_Start = ThreadSeconds();
    }
}

DriverTime::~DriverTime() {
    if (!m_Counts) return;
    --s_Open;
    if (m_Start >= 0) DrawStats::Current().driverSeconds += ThreadSeconds() - m_Start;
}

void GraphicsInfo::Describe(TypeBuilder<GraphicsInfo>& type) {
    type.StaticProperty("deviceName", &DeviceName, Scripted)
        .StaticProperty("deviceId", &DeviceId, Scripted)
        .StaticProperty("version", &Version, Scripted)
        .StaticProperty("supportsInstancing", &SupportsInstancing, Scripted)
        .Static("SupportsAstc", &SupportsAstc, Scripted);
}

std::string GraphicsInfo::DeviceName() {
    return Settings::Text("GraphicsDeviceName", Device::Current() ? Device::Current()->Name() : "None");
}

int GraphicsInfo::DeviceId() {
    // OpenGL ES has no number for a device, so one is made of its name.
    return Settings::Integer("GraphicsDeviceId", StableHash32(DeviceName()) & 0xFFFF);
}

std::string GraphicsInfo::Version() {
    return Device::Current() ? Device::Current()->Version() : "None";
}

bool GraphicsInfo::SupportsInstancing() {
    return Settings::Flag("SupportsInstancing", true);
}

bool GraphicsInfo::SupportsAstc(int blockSize) {
    constexpr std::array kSquareBlocks{4, 5, 6, 8, 10, 12};
    const bool hasIt = Device::Current() && Device::Current()->HasExtension("GL_KHR_texture_compression_astc_ldr");
    return std::ranges::count(kSquareBlocks, blockSize) > 0 && Settings::Flag("SupportsAstc", hasIt);
}

}  // namespace noxa
