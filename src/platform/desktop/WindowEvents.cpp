/*
 * Carries SDL's events to Input, FrameLoop and Screen. The hook polls once per frame, just ahead
 * of Input's own hook, so what is queued is there when Input's turn comes in the same frame. On
 * the way, positions change from window points counted from the top to screen pixels counted from
 * the bottom. In the other direction it follows the text area that Input asks for, and starts or
 * stops SDL's text input to match.
 */
#include "platform/desktop/WindowEvents.h"

#include <memory>

#include <SDL.h>

#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

// Copies a string that SDL allocated and frees the original, even if the copy throws. Null becomes
// an empty string.
std::string TakeText(char* text) {
    const std::unique_ptr<char, void (*)(void*)> owner(text, SDL_free);
    return text ? text : "";
}

// The table comes first, as several codes share one key there, such as both Enter keys. A key that
// Key has no name for gives nothing, and Handle drops its event.
std::optional<Key> KeyOf(SDL_Keycode code) {
    static constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_TAB, Key::Tab},
        {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_DELETE, Key::Delete}, {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right}};
    for (const auto& [known, key] : kKeys) {
        if (known == code) return key;
    }
    // Every other key has the name that SDL gives it.
    return EnumFromName<Key>(SDL_GetKeyName(code));
}

}  // namespace

WindowEvents::WindowEvents(SDL_Window& window)
    : window(window),
      compositionResets(Input::CompositionResets()),
      hook(FramePhase::Input, [this] { Poll(); }, Input::kHookOrder - 1) {
    // SDL can start with text input on; it stays off until FollowTextArea finds an area.
    SDL_StopTextInput();
    Input::ConnectClipboard([] { return TakeText(SDL_GetClipboardText()); },
                            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    FollowSize();
}

WindowEvents::~WindowEvents() {
    Input::ConnectClipboard({}, {});
}

void WindowEvents::FollowSize() {
    Vec2i points{0};
    Vec2i pixels{0};
    SDL_GetWindowSize(&window, &points.x, &points.y);
    SDL_GL_GetDrawableSize(&window, &pixels.x, &pixels.y);
    // A window of 540 x 960 points with 1080 x 1920 pixels gives 2. The floor of 1 prevents a
    // division by zero and a ratio of zero, by which other code divides.
    pixelsPerPoint = Vec2(glm::max(pixels, 1)) / Vec2(glm::max(points, 1));
    Screen::SetSize(pixels);
}

void WindowEvents::Poll() {
    // Comes before the events, so text input is in the wanted state when they are fetched.
    FollowTextArea();
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

void WindowEvents::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: FrameLoop::Quit(); break;
        case SDL_WINDOWEVENT: Handle(event.window); break;
        case SDL_MOUSEMOTION: Input::Queue(MouseMoved{ToScreen(event.motion.x, event.motion.y)}); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int button = event.button.button; button == SDL_BUTTON_LEFT || button == SDL_BUTTON_RIGHT) {
                Input::Queue(
                    MouseButtonChanged{ToScreen(event.button.x, event.button.y), event.type == SDL_MOUSEBUTTONDOWN,
                                       button == SDL_BUTTON_LEFT ? MouseButton::Primary : MouseButton::Secondary});
            }
            break;
        case SDL_MOUSEWHEEL: Input::Queue(WheelTurned{{event.wheel.preciseX, event.wheel.preciseY}}); break;
        // Repeats of a held key arrive as further SDL_KEYDOWN events and are queued as presses
        // too.
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const auto key = KeyOf(event.key.keysym.sym)) {
                const int held = event.key.keysym.mod;
                Input::Queue(
                    KeyChanged{*key, event.type == SDL_KEYDOWN, (held & KMOD_SHIFT) != 0, (held & KMOD_CTRL) != 0});
            }
            break;
        case SDL_TEXTINPUT: Input::Queue(TextTyped{event.text.text}); break;
        case SDL_TEXTEDITING: Input::Queue(TextComposed{event.edit.text}); break;
        // This event hands over allocated text that the receiver must free, unlike the two above,
        // whose text lies inside the event.
        case SDL_TEXTEDITING_EXT: Input::Queue(TextComposed{TakeText(event.editExt.text)}); break;
        default: break;
    }
}

void WindowEvents::Handle(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: FollowSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: FrameLoop::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons released while another window has the focus are not reported here,
            // so Input is told of the break.
            Input::Queue(InputInterrupted{});
            FrameLoop::SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: FrameLoop::SetPaused(true); break;
        // A minimised window can come back either way, so both end the pause.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: FrameLoop::SetPaused(false); break;
        default: break;
    }
}

void WindowEvents::FollowTextArea() {
    const std::optional<Rect> wanted = Input::TextArea();
    // A changed count asks for the current composition to be dropped. SDL's text input is then
    // stopped and started again, even if the area is the same; an area that merely moved just gets
    // its new rectangle.
    const bool mustRestart = std::exchange(compositionResets, Input::CompositionResets()) != Input::CompositionResets();
    if (wanted == textArea && !mustRestart) return;

    if (textArea && (!wanted || mustRestart)) SDL_StopTextInput();
    if (wanted) {
        // SDL wants points from the top left: with a screen 960 high, a top edge at 200 and 2
        // pixels per point, y is (960 - 200) / 2 = 380.
        const Vec2 corner = Vec2(wanted->min.x, Screen::Size().y - wanted->max.y) / pixelsPerPoint;
        const Vec2 size = wanted->Size() / pixelsPerPoint;
        const SDL_Rect area{Truncate(corner.x), Truncate(corner.y), Truncate(size.x), Truncate(size.y)};
        if (!textArea || mustRestart) SDL_StartTextInput();
        SDL_SetTextInputRect(&area);
    }
    textArea = wanted;
}

Vec2 WindowEvents::ToScreen(int x, int y) const {
    // Aims at the middle of the point. With 2 pixels per point and a screen 1920 high, (10, 0)
    // becomes (21, 1919).
    const Vec2 fromTop = (Vec2(x, y) + 0.5f) * pixelsPerPoint;
    return {fromTop.x, Screen::Size().y - fromTop.y};
}

}  // namespace duelgate
