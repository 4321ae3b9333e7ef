#pragma once

#include <string>

#include "platform/math/Vector.h"

namespace duelgate {

/// What a phone lets a game change about its screen, and the system's way to open an address. A desktop window keeps
/// its size and has no system bars, so there these are only remembered, for the game to read back.
class DeviceScreen {
public:
    /// The system bars' flags, as the phone's view takes them.
    static void SetSystemUiVisibility(int flags);
    static int SystemUiVisibility();

    /// The size that the game draws at, which the phone scales to the screen.
    static void SetResolution(Vec2i pixels, bool fullScreen);
    static Vec2i RequestedResolution();

    /// Seconds of no touch before the screen sleeps; -1 is never.
    static constexpr int kNeverSleep = -1;
    static void SetSleepTimeout(int seconds);
    static int SleepTimeout();

    /// In the browser or the store: on the desktop the program of `device.browser` gets the address as its one
    /// argument. Answers false when the address is empty or cannot be opened.
    static bool OpenURL(const std::string& url);
};

}  // namespace duelgate
