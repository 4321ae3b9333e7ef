#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/object/Ref.h"

namespace duelgate {

/// What a routine can `co_await`. A wait holds no state, so one value can be awaited again and again.
struct Wait {
    enum class Kind : uint8_t { NextFrame, EndOfFrame, FixedStep, GameSeconds, RealSeconds, Condition };

    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::function<bool()> condition;
};

inline Wait NextFrame() {
    return {Wait::Kind::NextFrame};
}

/// Resumes after this frame is drawn.
inline Wait EndOfFrame() {
    return {Wait::Kind::EndOfFrame};
}

inline Wait NextFixedStep() {
    return {Wait::Kind::FixedStep};
}

/// Game seconds, which follow the time scale. Takes at least a frame.
inline Wait Seconds(float seconds) {
    return {Wait::Kind::GameSeconds, seconds};
}

inline Wait RealSeconds(float seconds) {
    return {Wait::Kind::RealSeconds, seconds};
}

/// Tests at once, and then once a frame.
inline Wait Until(std::function<bool()> condition) {
    return {Wait::Kind::Condition, 0, std::move(condition)};
}

inline Wait While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

struct RoutineState;

/// A routine that was started. An empty handle and that of an ended routine are harmless.
class RoutineHandle {
public:
    bool IsRunning() const;

    /// A routine that stops itself runs on to its next wait.
    void Stop() const;

private:
    friend class Scheduler;
    std::weak_ptr<RoutineState> state;
};

/// A sequence of steps across frames. Calling a function that returns one runs nothing yet: hand it to
/// `Component::StartRoutine`, or `co_await` it from another routine, which then goes on in the frame in which it ends.
/// A routine can also await a `Wait`, or the handle of a routine that was started.
///
/// A routine that is a method of a `Tracked` ends when that owner is destroyed, whoever hosts it. Take arguments by
/// value, and never make a capturing lambda a routine.
class [[nodiscard]] Routine {
public:
    class Promise;

    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(coroutine, other.coroutine);
        return *this;
    }
    ~Routine() {
        if (coroutine) coroutine.destroy();
    }

private:
    friend struct RoutineState;
    explicit Routine(std::coroutine_handle<Promise> coroutine) : coroutine(coroutine) {}

    std::coroutine_handle<Promise> coroutine;
};

/// The compiler's side of a routine. Awaiting only leaves a request here, which the scheduler carries out.
class Routine::Promise {
    struct Awaiter : std::suspend_always {
        Promise& promise;
        void await_resume() const {
            if (promise.error) std::rethrow_exception(std::exchange(promise.error, {}));
        }
    };

public:
    Promise() = default;
    template <std::derived_from<Tracked> Owner>
    explicit Promise(const Owner& self, const auto&...) : owner(static_cast<const Tracked&>(self).GetLifetime()) {}

    Routine get_return_object() { return Routine(std::coroutine_handle<Promise>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    Awaiter await_transform(Wait newWait) {
        wait = std::move(newWait);
        return {{}, *this};
    }
    Awaiter await_transform(Routine routine) {
        inner = std::move(routine);
        return {{}, *this};
    }
    Awaiter await_transform(RoutineHandle handle) {
        return await_transform(Until([handle] { return !handle.IsRunning(); }));
    }

private:
    friend struct RoutineState;

    std::optional<Lifetime> owner;
    Wait wait;
    std::optional<Routine> inner;
    std::exception_ptr error;  // Its own when it has ended, else that of the inner routine.
};

}  // namespace duelgate

template <>
struct std::coroutine_traits<duelgate::Routine> {
    using promise_type = duelgate::Routine::Promise;
};

// For a method, `First` is the object.
template <class First, class... Rest>
struct std::coroutine_traits<duelgate::Routine, First, Rest...> {
    static_assert(!std::is_same_v<First, const std::string&> && !std::is_same_v<First, std::string_view> &&
                      (... && (!std::is_reference_v<Rest> && !std::is_same_v<Rest, std::string_view>)),
                  "A routine outlives its call: take its arguments by value.");
    using promise_type = duelgate::Routine::Promise;
};
