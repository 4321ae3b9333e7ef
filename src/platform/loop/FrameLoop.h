#pragma once

#include <functional>

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Where the platform's own systems take their turn. A frame runs, in this order:
///
///     scene loads, Input, Receive
///     for each fixed step that is due: OnFixedStep, Simulate, routines that wait for it
///     OnFrame, routines, Animate, OnLateFrame, destruction, Send
///     Layout, OnAfterLayout, Draw, routines that wait for the frame's end, destruction
///
/// Components start before each of their passes. Shutdown comes once, after every object is gone: there a system resets
/// its statics.
NAMED_ENUM(FramePhase, Input, Receive, Simulate, Animate, Send, Layout, Draw, Shutdown);

/// Runs a function in a phase of every frame, for as long as the hook exists. Within a phase lower orders come first.
class FrameHook {
public:
    FrameHook(FramePhase phase, std::function<void()> action, int order = 0);
    ~FrameHook();
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

private:
    friend class FrameLoop;
    FramePhase phase;
    int order;
    std::function<void()> action;
};

/// Runs the frames. It needs no display.
class FrameLoop {
public:
    static void RunFrame();

    /// Runs frames at the frame rate until `Quit`, an interrupt or a termination signal; answers the exit code.
    static int Run();

    /// Ends `Run` after this frame.
    static void Quit(int exitCode = 0);
    static bool IsQuitting();

    /// Frames in each second of the clock; 30 at first.
    static int FrameRate();
    static void SetFrameRate(int framesPerSecond);

    /// Tell the enabled components, if the state changes. Frames go on either way.
    static void SetPaused(bool isPaused);
    static void SetFocused(bool hasFocus);

private:
    friend class Runtime;

    static void RunPhase(FramePhase phase);
    static void Shutdown();
};

}  // namespace duelgate
