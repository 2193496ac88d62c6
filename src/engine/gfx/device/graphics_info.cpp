#include "engine/gfx/device/graphics_info.h"

#include <chrono>

#include "engine/core/hash.h"
#include "engine/core/service.h"
#include "engine/gfx/device/device.h"
#include "engine/os/settings.h"

namespace noxa {

namespace {

// The monotonic clock, read without a system call: a frame makes a thousand draws and more, and the thread's own
// clock would cost more than many of them.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DrawStats& DrawStats::Current() {
    return Service<DrawStats>();
}

DriverTime::DriverTime() : m_Counts(DrawStats::timeDriver) {
    if (m_Counts && s_Open++ == 0) m_Start = Seconds();
}

DriverTime::~DriverTime() {
    if (!m_Counts) return;
    --s_Open;
    if (m_Start >= 0) DrawStats::Current().driverSeconds += Seconds() - m_Start;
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
