#pragma once

#include <cerrno>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace duelgate::test {

/// Owns a file descriptor.
class Descriptor {
public:
    Descriptor() = default;

    /// Takes the result of a system call, and throws if that failed.
    explicit Descriptor(int number) : number(number) {
        if (number < 0) throw std::system_error(errno, std::generic_category());
    }
    Descriptor(Descriptor&& other) noexcept : number(std::exchange(other.number, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(number, other.number);
        return *this;
    }
    ~Descriptor() {
        if (number >= 0) close(number);
    }

    int Number() const { return number; }

private:
    int number = -1;
};

}  // namespace duelgate::test
