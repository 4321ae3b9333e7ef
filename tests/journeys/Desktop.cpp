#include "journeys/Desktop.h"

#include <chrono>
#include <csignal>
#include <utility>

#include <gtest/gtest.h>

#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/Wait.h"

namespace duelgate::test {

Desktop::Desktop()
    : server("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-fbdir", folder.Path(), "-screen", "0",
                      Format("{0}x{1}x24", kSize.x, kSize.y)}),
      environment{
          {"DISPLAY", ":" + server.ReadLine().value()}, {"SDL_VIDEODRIVER", "x11"}, {"ALSOFT_DRIVERS", "null"}} {}

Desktop::~Desktop() {
    server.Signal(SIGTERM);  // So that it removes its lock file.
    server.Wait();
}

std::string Desktop::Do(std::string_view commands) const {
    Process tool("xdotool", Text::Split(Format("search --sync --onlyvisible --name Duelgate {0}", commands), ' '),
                 {environment});
    EXPECT_EQ(tool.Wait(), 0) << commands << ": " << tool.Errors();
    return tool.Output();
}

void Desktop::Click(int x, int y) const {
    Do(Format("mousemove --window %1 {0} {1} click 1", x, y));
}

/// The server keeps its picture as an XWD file, which ends with the pixels as blue, green, red and a spare byte.
Bitmap Desktop::Picture() const {
    const std::string file = ReadFile(folder / "Xvfb_screen0").value();
    Bitmap picture(kSize);
    auto byte = file.end() - 4 * std::ssize(picture.Pixels());
    for (Pixel& pixel : picture.Pixels()) {
        pixel = {static_cast<uint8_t>(byte[2]), static_cast<uint8_t>(byte[1]), static_cast<uint8_t>(byte[0]), 255};
        byte += 4;
    }
    return picture;
}

Bitmap Desktop::WindowPicture(Vec2i size) const {
    const Bitmap whole = Picture();
    Bitmap part(size);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) part.At(x, y) = whole.At(x, y);
    }
    return part;
}

std::optional<Bitmap> Desktop::StillWindowPicture(Vec2i size, Vec2i from, Vec2i to) const {
    // Two pictures a moment apart most often show the same frame, even while a pop-up still grows into its place;
    // a span longer than any such animation, and than a frame on a loaded machine, holds a change if it moves.
    constexpr auto kQuiet = std::chrono::milliseconds(500);
    const auto isSame = [&](const Bitmap& one, const Bitmap& other) {
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                if (one.At(x, y) != other.At(x, y)) return false;
            }
        }
        return true;
    };
    Bitmap last = WindowPicture(size);
    auto changed = std::chrono::steady_clock::now();
    const bool isStill = WaitFor([&] {
        Bitmap now = WindowPicture(size);
        if (!isSame(last, now)) {
            last = std::move(now);
            changed = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - changed >= kQuiet;
    });
    if (!isStill) return std::nullopt;
    return last;
}

}  // namespace duelgate::test
