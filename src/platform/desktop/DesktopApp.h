#pragma once

#include <memory>

#include "platform/desktop/Window.h"
#include "platform/loop/Runtime.h"

namespace duelgate {

class CommandLine;
class SoundOutput;

/// The platform as a client needs it: the player's profile (`--profile NAME`), the clock, the built-in content, the
/// window and the speakers. It opens the profile alone; where another game has it open, it runs the scene of the
/// setting "client.profileInUseScene" with no profile open, and ends with exit code 1.
class DesktopApp {
public:
    enum class Output { Shown, OnlyScreenshots };

    /// Throws, with one line for the player, if it cannot start.
    DesktopApp(const CommandLine& commandLine, Output output);
    ~DesktopApp();

    Window& GetWindow() { return window; }

    /// Loads the scene of the setting "client.firstScene" and runs until the game quits; answers the exit code.
    int Run();

private:
    Window window;
    std::unique_ptr<SoundOutput> speakers;
    Runtime runtime;  // Last, so that the objects go while the devices are still there.
};

}  // namespace duelgate
