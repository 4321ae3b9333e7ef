#pragma once

#include <cstdlib>

#include <gmock/gmock.h>

#include "platform/desktop/Window.h"
#include "support/Stage.h"

namespace duelgate::test {

/// A stage with a window that needs no display.
class Offscreen : public testing::Test {
protected:
    static WindowOptions Options() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return {};
    }

    Stage stage;
    Window window{Options()};
};

/// The colour at a screen point, as 0xRRGGBB.
inline int ColorAt(const Bitmap& shot, Vec2 point) {
    const Pixel pixel = shot.At(static_cast<int>(point.x), shot.Size().y - 1 - static_cast<int>(point.y));
    return pixel.r << 16 | pixel.g << 8 | pixel.b;
}

MATCHER_P(IsAbout, color, "") {
    *result_listener << "which is " << std::hex << arg << ", not " << color;
    return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
        return std::abs((arg >> shift & 0xFF) - (color >> shift & 0xFF)) <= 3;
    });
}

}  // namespace duelgate::test
