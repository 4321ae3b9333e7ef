#pragma once

#include <optional>
#include <string>

namespace duelgate::tools {

/// Lines of standard input, without ever waiting for one.
class LineReader {
public:
    /// The next whole line, if it has come.
    std::optional<std::string> Next();

    /// Whether the input is closed and every line has been taken.
    bool HasEnded() const { return isClosed && buffer.empty(); }

private:
    std::string buffer;
    bool isClosed = false;
};

}  // namespace duelgate::tools
