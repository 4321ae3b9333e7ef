#pragma once

#include "platform/loop/PerRun.h"
#include "platform/object/Ref.h"

namespace duelgate {

/// Base of a plain manager that exists once: `class UserInfo : public BaseSingleton<UserInfo>`.
template <class T>
class BaseSingleton : public Tracked {
public:
    BaseSingleton(const BaseSingleton&) = delete;
    BaseSingleton& operator=(const BaseSingleton&) = delete;

    /// Made on first use, and kept to the end of the run.
    static T& Instance() {
        static PerRun<T> instance;
        return *instance;
    }

protected:
    BaseSingleton() = default;
};

}  // namespace duelgate
