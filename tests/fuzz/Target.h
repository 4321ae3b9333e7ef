#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/log/Log.h"

// What the fuzz targets that keep a world between inputs share: `FUZZ_ENTRY(Target)` makes one `Target` for the
// whole run and hands it each input through `Run(std::string_view)`.

namespace duelgate::test {

/// Ends the run with the complaint, which the fuzzer reports as a crash with its input.
inline void Require(bool condition, std::string_view complaint) {
    if (condition) return;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(complaint.size()), complaint.data());
    std::abort();
}

/// While it lives, an exception that any log line reports ends the run.
inline LogSubscription FailOnLoggedExceptions() {
    return Log::Listen([](const std::string& message, const std::string&, LogType type) {
        Require(type != LogType::Exception, message);
    });
}

}  // namespace duelgate::test

#define FUZZ_ENTRY(TargetType)                                                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        [[clang::no_destroy]] static TargetType target;                       \
        target.Run({reinterpret_cast<const char*>(data), size});              \
        return 0;                                                             \
    }
