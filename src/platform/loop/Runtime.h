#pragma once

namespace duelgate {

/// The life of the platform's statics. Make one before the first object; when it ends, every object is destroyed and
/// every bundle closed, and another can begin.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
};

}  // namespace duelgate
