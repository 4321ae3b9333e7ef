#include "tools/driver/LineReader.h"

#include <array>

#include <poll.h>
#include <unistd.h>

namespace duelgate::tools {

std::optional<std::string> LineReader::Next() {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
    while (!isClosed && buffer.find('\n') == std::string::npos && poll(&input, 1, 0) > 0) {
        std::array<char, 4096> block;
        const ssize_t count = TEMP_FAILURE_RETRY(read(STDIN_FILENO, block.data(), block.size()));
        isClosed = count <= 0;
        if (!isClosed) buffer.append(block.data(), count);
    }

    const size_t end = buffer.find('\n');
    if (end == std::string::npos && (!isClosed || buffer.empty())) return std::nullopt;
    std::string line = buffer.substr(0, end);
    buffer.erase(0, line.size() + 1);
    return line;
}

}  // namespace duelgate::tools
