#pragma once

#include <optional>

#include "platform/loop/FrameLoop.h"
#include "platform/math/Rect.h"

struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

namespace duelgate {

/// Passes what happens to a window on to `Input`, `Screen` and the frame loop, and runs the input method for them.
class WindowEvents {
public:
    explicit WindowEvents(SDL_Window& window);
    ~WindowEvents();

    /// Gives the screen the window's present size.
    void FollowSize();

private:
    void Poll();
    void Handle(const SDL_Event& event);
    void Handle(const SDL_WindowEvent& event);
    void FollowTextArea();
    Vec2 ToScreen(int x, int y) const;

    SDL_Window& window;
    Vec2 pixelsPerPoint{1};
    std::optional<Rect> textArea;
    int compositionResets;
    FrameHook hook;
};

}  // namespace duelgate
