#include "platform/device/DeviceScreen.h"

#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"

namespace duelgate {
namespace {

struct State {
    int systemUiFlags = 0;
    Vec2i resolution{0};
    int sleepTimeout = 0;
};

PerRun<State> state;

}  // namespace

void DeviceScreen::SetSystemUiVisibility(int flags) {
    state->systemUiFlags = flags;
}

int DeviceScreen::SystemUiVisibility() {
    return state->systemUiFlags;
}

void DeviceScreen::SetResolution(Vec2i pixels, bool fullScreen) {
    state->resolution = pixels;
    Log::Info("Resolution {0} x {1}{2}", pixels.x, pixels.y, fullScreen ? ", full screen" : "");
}

Vec2i DeviceScreen::RequestedResolution() {
    return state->resolution;
}

void DeviceScreen::SetSleepTimeout(int seconds) {
    state->sleepTimeout = seconds;
}

int DeviceScreen::SleepTimeout() {
    return state->sleepTimeout;
}

bool DeviceScreen::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("No address to open.");
        return false;
    }
    // A desktop player has the address in the log; the game opens nothing by itself.
    Log::Info("Open {0}", url);
    return true;
}

}  // namespace duelgate
