#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopApp.h"
#include "platform/object/Component.h"
#include "tools/driver/LineReader.h"
#include "tools/driver/Sight.h"

namespace duelgate::tools {

/// Plays the game by lines on standard input, one after another, and only as a player could. Each is answered with any
/// number of lines that begin with "| ", and then "ok" or "fail: reason". It quits when the input ends.
/// docs/testing.md lists the verbs.
class Driver : public Component {
public:
    /// Runs the client without a window, under a driver; answers the exit code.
    static int Run(const CommandLine& commandLine);

protected:
    void OnStart() override { StartRoutine(Serve()); }

private:
    using Words = std::vector<std::string>;

    /// Says what is still in the way; nothing when the wait is over.
    using Obstacle = std::function<std::optional<std::string>()>;

    Routine Serve();
    Routine Obey(Words words);

    Routine WaitFor(Words words);
    Routine Tap(Words words);
    Routine Drag(Words words);
    Routine Type(Words words);
    Routine Press(Words words);
    Routine PrintText(Words words);
    Routine PrintTree(Words words);
    Routine Shoot(Words words);
    Routine PrintMemory(Words words);

    /// Fails with the obstacle and the tree of what shows, if the limit runs out first.
    Routine WaitOut(Obstacle obstacle);

    /// Sets `place`, once the object passes the test and stands still.
    Routine Locate(std::string where, SightTest whyNot);

    LineReader input;
    Window* window = nullptr;
    double limitSeconds = 0;
    Vec2 place{0};
};

}  // namespace duelgate::tools
