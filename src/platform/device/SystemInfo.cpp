#include "platform/device/SystemInfo.h"

#include <mutex>

#include <sys/utsname.h>

#include "platform/text/Format.h"

namespace duelgate {
namespace {

struct Graphics {
    std::mutex mutex;
    std::string name = "Null";
    std::string type = "Null";
    std::string vendor = "Null";
};

Graphics& Drawing() {
    static Graphics graphics;
    return graphics;
}

utsname Kernel() {
    utsname names{};
    if (uname(&names) != 0) return {};
    return names;
}

}  // namespace

std::string SystemInfo::DeviceModel() {
    return Kernel().machine;
}

std::string SystemInfo::DeviceName() {
    return Kernel().nodename;
}

std::string SystemInfo::DeviceType() {
    return "Desktop";
}

std::string SystemInfo::OperatingSystem() {
    const utsname names = Kernel();
    return Format("{0} {1}", names.sysname, names.release);
}

std::string SystemInfo::GraphicsDeviceName() {
    const std::scoped_lock lock(Drawing().mutex);
    return Drawing().name;
}

std::string SystemInfo::GraphicsDeviceType() {
    const std::scoped_lock lock(Drawing().mutex);
    return Drawing().type;
}

std::string SystemInfo::GraphicsDeviceVendor() {
    const std::scoped_lock lock(Drawing().mutex);
    return Drawing().vendor;
}

void SystemInfo::SetGraphicsDevice(std::string name, std::string type, std::string vendor) {
    const std::scoped_lock lock(Drawing().mutex);
    Drawing().name = std::move(name);
    Drawing().type = std::move(type);
    Drawing().vendor = std::move(vendor);
}

}  // namespace duelgate
