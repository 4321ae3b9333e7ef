#pragma once

#include "platform/routine/Routine.h"

namespace duelgate {

class Component;

/// Runs the routines, in the order in which they were started. Only the platform calls it.
class Scheduler {
public:
    /// The moments of a frame at which routines go on.
    enum class Pass { FixedStep, Frame, EndOfFrame };

    static RoutineHandle Add(Routine routine, Ref<Component> host);

    /// Runs a routine that was just added up to its first wait.
    static void Begin(const RoutineHandle& handle);
    static void Run(Pass pass);
};

}  // namespace duelgate
