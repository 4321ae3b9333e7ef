#include "platform/device/Screen.h"

#include "platform/loop/FrameLoop.h"

namespace duelgate {
namespace {

Vec2i size = Screen::kDefaultSize;

const FrameHook reset(FramePhase::Shutdown, [] { size = Screen::kDefaultSize; });

}  // namespace

int Screen::Width() {
    return size.x;
}

int Screen::Height() {
    return size.y;
}

Event<>& Screen::Resized() {
    static Event<> resized;
    return resized;
}

void Screen::SetSize(Vec2i pixels) {
    pixels = glm::max(pixels, Vec2i(1));
    if (std::exchange(size, pixels) != pixels) Resized().Raise();
}

}  // namespace duelgate
