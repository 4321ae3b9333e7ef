#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/loop/Runtime.h"
#include "platform/object/Component.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

namespace duelgate::test {

/// A running platform on a stepped clock, with no display. The test fails if an error or exception is logged that it
/// has not taken with `TakeProblems`.
class Stage {
public:
    static constexpr double kFrameSeconds = 1.0 / 30;

    Stage();
    ~Stage();

    void Frame(double seconds = kFrameSeconds);
    void Frames(int count);
    void Run(double seconds);

    /// Runs frames until the condition holds; false if the game seconds run out first.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double limitSeconds = 10);

    /// Runs frames until the condition holds, for what another thread brings: a reply, a lookup. A busy machine may
    /// take longer than any count of game seconds, so the limit is real time, and the game's clock goes no faster
    /// than the real one, as it would in the program.
    [[nodiscard]] bool FramesUntil(const std::function<bool()>& condition, Limit limit = kGenerousLimit);

    /// Builds objects from the YAML of a scene's `children` (without `use`), and answers the first.
    Ref<Object> Build(std::string_view yaml);

    /// Opens a bundle with one asset.
    void AddAsset(std::string className, std::string id, std::string_view yaml, std::string bytes = {});

    /// Opens all of the packed content. Not for tests/platform, which must run without it.
    void OpenContent();

    /// The errors and exceptions logged since the last call.
    std::vector<std::string> TakeProblems();

    LogCapture log;

private:
    Runtime runtime;
};

}  // namespace duelgate::test
