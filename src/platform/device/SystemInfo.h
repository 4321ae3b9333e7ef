#pragma once

#include <string>

namespace duelgate {

/// What the system tells of the machine that the game runs on, for the reports that go to the backend.
class SystemInfo {
public:
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string DeviceType();
    static std::string OperatingSystem();

    // The graphics device that draws the game; "Null" for each while nothing draws.
    static std::string GraphicsDeviceName();
    static std::string GraphicsDeviceType();
    static std::string GraphicsDeviceVendor();

    /// Called by the device that draws, once it has its context.
    static void SetGraphicsDevice(std::string name, std::string type, std::string vendor);
};

}  // namespace duelgate
