#pragma once

#include <filesystem>
#include <functional>

#include "platform/storage/CommandLine.h"

namespace duelgate {

/// The body of a main(): reads the command line, applies its settings and runs `program`. An exception ends it with one
/// line on standard error: exit code 2 for a mistake in the arguments, else 1.
int RunProgram(int argc, const char* const* argv, const std::function<int(const CommandLine&)>& program,
               CommandLine::Names flags = {});

/// Runs the clock as the settings "clock.speed" and "clock.origin" say.
void ApplyClockSettings();

/// The folder of the setting "content.pack".
std::filesystem::path ConfiguredPackFolder();

}  // namespace duelgate
