/*
 * Opens the window with its OpenGL ES context and joins the parts that need them. Parts owns
 * everything in the order of its dependence: video system, window, context, device, events. Each
 * frame the draw hook composes the list, draws it and swaps the buffers; screenshots take the same
 * path into a texture instead, so they work without the hook. Opening failures surface as a
 * WindowError through Fail.
 */
#include "platform/desktop/Window.h"

#include <algorithm>

#include <SDL.h>

#include "platform/desktop/GlDevice.h"
#include "platform/desktop/WindowEvents.h"
#include "platform/device/Screen.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

constexpr Vec2i kShape{9, 16};
// 270 x 480.
constexpr Vec2i kSmallestSize = kShape * 30;
constexpr int kDesktopMarginPixels = 64;  // Room for the title bar.

/// After everything else that happens in the frame's drawing phase.
constexpr int kDrawHookOrder = 1000;

// Adds SDL's last error in brackets if there is one, with line breaks turned into spaces, since
// the message has to be one line.
[[noreturn]] void Fail(std::string_view lack) {
    std::string reason = SDL_GetError();
    std::ranges::replace(reason, '\n', ' ');
    throw WindowError(Format("The game cannot start: {0}{1}.", lack, reason.empty() ? "" : " (" + reason + ")"));
}

bool IsOffscreen() {
    return std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
}

class VideoSystem {
public:
    VideoSystem() {
        // Hints come before the start of the video system, which reads some of them. They leave
        // SIGINT and SIGTERM to the system, let the click that focuses the window count in the
        // game, deliver long compositions whole as SDL_TEXTEDITING_EXT, and keep the X11
        // compositor running.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("there is no display");
        // With no display SDL falls back to a window that nobody can see.
        if (IsOffscreen() && !SDL_getenv("SDL_VIDEODRIVER")) {
            // The destructor does not run when the constructor throws, so the system is closed
            // here. Clearing the error keeps an unrelated reason out of the message.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_ClearError();
            Fail("there is no display");
        }
    }
    ~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;
};

Vec2i SizeForDesktop() {
    SDL_Rect desktop;
    if (IsOffscreen() || SDL_GetDisplayUsableBounds(0, &desktop) != 0) return Screen::kDefaultSize;
    // Whole steps keep the shape exact. A usable area of 1920 x 1040 leaves 1856 x 976 after the
    // margin, which is 206 steps across and 61 down; the smaller gives 549 x 976.
    const Vec2i steps = (Vec2i(desktop.w, desktop.h) - kDesktopMarginPixels) / kShape;
    return glm::max(kShape * std::min(steps.x, steps.y), kSmallestSize);
}

using WindowHandle = std::unique_ptr<SDL_Window, void (*)(SDL_Window*)>;
using ContextHandle = std::unique_ptr<void, void (*)(void*)>;

WindowHandle OpenWindow(const WindowOptions& options) {
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const Vec2i size = options.size.value_or(SizeForDesktop());
    WindowHandle window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                         size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
                        SDL_DestroyWindow);
    if (!window) Fail("it needs OpenGL ES 3");
    // A window asked for below the smallest size lowers the limit to its own size, so it is not
    // forced to grow.
    SDL_SetWindowMinimumSize(window.get(), std::min(size.x, kSmallestSize.x), std::min(size.y, kSmallestSize.y));
    return window;
}

ContextHandle OpenContext(SDL_Window* window) {
    ContextHandle context(SDL_GL_CreateContext(window), SDL_GL_DeleteContext);
    if (!context) Fail("it needs OpenGL ES 3");
    // The frame loop keeps the pace. Waiting for the display as well would stall a hidden window, and its match.
    SDL_GL_SetSwapInterval(0);
    return context;
}

}  // namespace

// Members are made from top to bottom and go in reverse. The device needs the current context,
// both to make its objects and to delete them; the hook goes first, so no frame is drawn with
// parts that are gone.
class Window::Parts {
public:
    explicit Parts(const WindowOptions& options)
        : window(OpenWindow(options)), context(OpenContext(window.get())), events(*window) {
        if (options.drawsEveryFrame) drawHook.emplace(FramePhase::Draw, [this] { ShowFrame(); }, kDrawHookOrder);
        // Lets the compositor get a target's pixels back from the device. The function holds
        // `this`, so the destructor takes it away again.
        Compositor::SetTargetReader([this](const DrawList& drawn, Texture& target) {
            device.Draw(drawn, &target);
            return device.Read(target);
        });
    }

    ~Parts() { Compositor::SetTargetReader({}); }

    void Resize(Vec2i size) {
        SDL_SetWindowSize(window.get(), size.x, size.y);
        // Reads the new size at once, without waiting for the event in the next poll.
        events.FollowSize();
    }

    Bitmap Screenshot() {
        // Has the screen's size and does not touch the window's own buffer, so a hidden or
        // minimised window can be captured as well.
        Texture picture(Vec2i{Screen::Width(), Screen::Height()});
        Compositor::Compose(list);
        device.Draw(list, &picture);
        Bitmap shot = device.Read(picture);
        // Blending can leave alpha below 255, which would make the picture see-through.
        for (Pixel& pixel : shot.Pixels()) pixel.a = 255;
        return shot;
    }

private:
    void ShowFrame() {
        if (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MINIMIZED) return;
        Compositor::Compose(list);
        device.Draw(list, nullptr);
        SDL_GL_SwapWindow(window.get());
    }

    VideoSystem video;
    WindowHandle window;
    ContextHandle context;
    GlDevice device;
    WindowEvents events;
    DrawList list;
    std::optional<FrameHook> drawHook;
};

Window::Window(const WindowOptions& options) : parts(std::make_unique<Parts>(options)) {}

// Stands here because the unique_ptr needs the complete Parts to delete it.
Window::~Window() = default;

void Window::Resize(Vec2i size) {
    parts->Resize(size);
}

Bitmap Window::Screenshot() {
    return parts->Screenshot();
}

bool Window::SaveScreenshot(const std::filesystem::path& file) {
    return SaveFile(file, Screenshot().EncodePng());
}

}  // namespace duelgate
