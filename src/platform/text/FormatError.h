#pragma once

#include <stdexcept>

namespace duelgate {

/// A pattern is malformed, or a text is not in the form that its reader expects.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace duelgate
