#pragma once

#include <functional>

namespace duelgate {

/// What the phone's analytics and attribution services need once, at the first start of a process. On the desktop
/// they are always available: the events go to a file of the profile (see `Analytics`).
class AnalyticsSetUp {
public:
    /// The dependency status that means available.
    static constexpr int kAvailable = 0;
    /// What a status is before the check has answered: unavailable for another reason.
    static constexpr int kUnknown = 7;

    static void StartAttribution();

    /// Checks, on a worker thread, whether what the analytics service depends on is there; `done` runs on that thread.
    static void CheckDependencies(std::function<void(int status)> done);

    /// Any thread may switch collection.
    static void SetCollectionEnabled(bool enabled);
    static bool IsCollectionEnabled();
};

}  // namespace duelgate
