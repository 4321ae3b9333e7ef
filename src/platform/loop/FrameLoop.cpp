/*
 * Drives the program frame by frame: RunFrame calls the platform's systems in a fixed order, and
 * Run repeats it at the frame rate until Quit or a signal. Systems join in through FrameHook
 * objects, which enter themselves in one sorted list that RunPhase walks. Pause, focus and quit
 * are passed to the enabled components through TellEnabled. Exceptions from hooks and from these
 * notices are logged, and the rest still get their turn.
 */
#include "platform/loop/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/log/Guard.h"
#include "platform/object/Lifecycle.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

struct State {
    int frameRate = 30;
    bool isPaused = false;
    bool hasFocus = true;
    std::optional<int> exitCode;
};

State state;
// Of a type that a signal handler may write.
volatile std::sig_atomic_t isSignalled = 0;

std::vector<FrameHook*>& Hooks() {
    // Created on first use, so hooks that are static objects in other files can register whatever
    // the order of initialization.
    static std::vector<FrameHook*> hooks;
    return hooks;
}

void TellEnabled(const std::function<void(Component&)>& tell) {
    for (const Ref<Component> component : Scenes::FindAllActive<Component>()) {
        // Checked again for each one, because an earlier component's reaction may have removed or
        // disabled it.
        if (!component || !component->IsActiveAndEnabled()) continue;
        Component& listener = *component;
        Guard([&] { tell(listener); }, [&] { return Lifecycle::Label(listener); });
    }
}

}  // namespace

FrameHook::FrameHook(FramePhase phase, std::function<void()> action, int order)
    : phase(phase), order(order), action(std::move(action)) {
    // Keeps the list sorted by order; hooks of equal order stay in the order of their creation.
    Hooks().insert(std::ranges::upper_bound(Hooks(), order, {}, &FrameHook::order), this);
}

FrameHook::~FrameHook() {
    std::erase(Hooks(), this);
}

void FrameLoop::RunFrame() {
    Clock::BeginFrame();
    Log::DeliverQueued();
    Scenes::RunLoads();
    Lifecycle::RunStarts();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Receive);

    // Runs as often as steps are due, which may be not at all in this frame.
    while (Clock::NextFixedStep()) {
        Lifecycle::RunOnStarted(&Component::OnFixedStep, "OnFixedStep");
        RunPhase(FramePhase::Simulate);
        Scheduler::Run(Scheduler::Pass::FixedStep);
    }

    Lifecycle::RunOnStarted(&Component::OnFrame, "OnFrame");
    Scheduler::Run(Scheduler::Pass::Frame);
    RunPhase(FramePhase::Animate);
    Lifecycle::RunOnStarted(&Component::OnLateFrame, "OnLateFrame");
    Lifecycle::DestroyDue();
    RunPhase(FramePhase::Send);

    RunPhase(FramePhase::Layout);
    Lifecycle::RunOnStarted(&Component::OnAfterLayout, "OnAfterLayout");
    RunPhase(FramePhase::Draw);
    Scheduler::Run(Scheduler::Pass::EndOfFrame);
    Lifecycle::DestroyDue();
    Lifecycle::FreeRemains();
    Preferences::Save();
}

int FrameLoop::Run() {
    using std::chrono::steady_clock;
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { isSignalled = 1; });

    steady_clock::time_point nextFrame = steady_clock::now();
    while (!IsQuitting()) {
        std::this_thread::sleep_until(nextFrame);
        RunFrame();
        // At 30 frames and a clock speed of 2 this is 1/60 s, so the clock's own second still
        // holds 30 frames.
        const std::chrono::duration<double> period(1 / (state.frameRate * Clock::Speed()));
        // A late frame is followed at once, but lost time is not made up. If a frame due at 100 ms
        // ends at 180 ms, the next is due at 180, not at 133.
        nextFrame =
            std::max(nextFrame + std::chrono::duration_cast<steady_clock::duration>(period), steady_clock::now());
    }
    TellEnabled(&Component::OnQuit);
    // After a signal without a call to Quit the code is 0.
    return state.exitCode.value_or(0);
}

void FrameLoop::Quit(int exitCode) {
    // The first call wins: Quit(3) followed by Quit(0) answers 3.
    if (!state.exitCode) state.exitCode = exitCode;
}

bool FrameLoop::IsQuitting() {
    return state.exitCode || isSignalled;
}

int FrameLoop::FrameRate() {
    return state.frameRate;
}

void FrameLoop::SetFrameRate(int framesPerSecond) {
    // At least 1, because the frame rate is a divisor in Run.
    state.frameRate = std::max(1, framesPerSecond);
}

void FrameLoop::SetPaused(bool isPaused) {
    if (std::exchange(state.isPaused, isPaused) == isPaused) return;
    TellEnabled([&](Component& component) { component.OnPause(isPaused); });
}

void FrameLoop::SetFocused(bool hasFocus) {
    if (std::exchange(state.hasFocus, hasFocus) == hasFocus) return;
    TellEnabled([&](Component& component) { component.OnFocus(hasFocus); });
}

void FrameLoop::RunPhase(FramePhase phase) {
    // Walks a copy, since an action may create or destroy hooks. One created here first runs the
    // next time its phase comes.
    for (const FrameHook* hook : std::vector(Hooks())) {
        // Looks for the pointer itself before following it: a hook destroyed by an earlier action
        // must not be touched.
        const bool stillExists = std::ranges::find(Hooks(), hook) != Hooks().end();
        if (!stillExists || hook->phase != phase) continue;
        Guard(hook->action, [&] { return Format("the frame's {0} phase", phase); });
    }
}

void FrameLoop::Shutdown() {
    Scenes::UnloadEverything();
    Assets::CloseAll();
    Scheduler::Run(Scheduler::Pass::EndOfFrame);
    Lifecycle::DestroyDue();
    Lifecycle::FreeRemains();
    // Comes after the objects are destroyed, as their last calls may still use the statics that
    // these hooks reset.
    RunPhase(FramePhase::Shutdown);
    Preferences::Save();
    // Also forgets the exit code, so an earlier Quit does not end a later Run.
    state = {};
}

}  // namespace duelgate
