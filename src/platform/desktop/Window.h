#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/render/Bitmap.h"

namespace duelgate {

/// `what()` is one line for the player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Duelgate";

    /// Without one, the largest 9 : 16 window that suits the desktop; with no desktop, `Screen::kDefaultSize`.
    std::optional<Vec2i> size;

    /// If not, frames cost no drawing, and only screenshots show them.
    bool drawsEveryFrame = true;
};

/// The program's one window. While it exists it sets the screen's size, feeds `Input` and shows every frame. With
/// SDL_VIDEODRIVER=offscreen it needs no display.
class Window {
public:
    /// Throws a `WindowError` if there is no display or no OpenGL ES 3.
    explicit Window(const WindowOptions& options = {});
    ~Window();

    void Resize(Vec2i size);

    /// Draws everything as it stands now.
    Bitmap Screenshot();

    /// As a PNG. A failure is logged.
    [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& file);

private:
    class Parts;
    std::unique_ptr<Parts> parts;
};

}  // namespace duelgate
