#include "platform/device/DeviceScreen.h"

#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/storage/Settings.h"

extern char** environ;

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
    Log::Info("Open {0}", url);
    // The address is the one argument of the browser's program, never a shell's command line.
    const std::string browser = Settings::GetText("device.browser", "");
    if (browser.empty()) return true;
    std::string program = browser;
    std::string address = url;
    char* const arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    const int failure = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (failure != 0) {
        Log::Warning("The browser {0} does not start: {1}", browser, std::strerror(failure));
        return false;
    }
    // Nobody waits for the browser: a thread reaps it, so that it leaves no zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace duelgate
