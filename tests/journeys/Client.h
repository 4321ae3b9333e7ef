#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Process.h"

namespace duelgate::test {

/// A running duelgate-driver. docs/testing.md explains its verbs and selectors. A step that fails takes the screenshot
/// "failure" and throws, with the driver's reason and the tree of what shows.
class Client {
public:
    Client(Process& process, std::filesystem::path shotFolder) : process(&process), shotFolder(std::move(shotFolder)) {}

    void Wait(std::string_view selector) { Do({"wait", selector}); }
    void WaitGone(std::string_view selector) { Do({"wait", "gone", selector}); }
    void WaitScene(std::string_view name) { Do({"wait", "scene", name}); }

    /// By the game's clock.
    void Pause(double seconds) { Do({"wait", std::to_string(seconds)}); }

    void Tap(std::string_view where) { Do({"tap", where}); }
    void Hold(std::string_view where, double seconds) { Do({"tap", where, std::to_string(seconds)}); }
    void Drag(std::string_view from, std::string_view to) { Do({"drag", from, to}); }
    void Type(std::string_view text) { Do({"type", text}); }
    void Press(std::string_view key) { Do({"key", key}); }
    void Back() { Press("Escape"); }

    /// The texts that show on and below the object, a line each.
    std::string Text(std::string_view selector) { return Do({"text", selector}); }
    bool Shows(std::string_view selector) { return !Refusal({"wait", selector}); }

    /// Saves NAME.png in the journey's folder of shots.
    void Shot(std::string_view name);

    /// Any step, by its words; answers what the driver printed.
    std::string Do(const std::vector<std::string_view>& words);

    /// Tries a step, waiting for it at most `seconds`, and answers why it failed.
    std::optional<std::string> Refusal(std::vector<std::string_view> words, double seconds = 0);

    /// Ends the client as closing its window would.
    void Quit();

    Process& GetProcess() const { return *process; }
    const std::filesystem::path& ShotFolder() const { return shotFolder; }

private:
    struct Reply {
        std::string printed;
        std::optional<std::string> failure;
    };

    Reply Send(const std::vector<std::string_view>& words);

    Process* process;
    std::filesystem::path shotFolder;
};

}  // namespace duelgate::test
