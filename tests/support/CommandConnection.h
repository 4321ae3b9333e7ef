#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/Descriptor.h"

namespace duelgate::test {

/// One kept-alive HTTP connection to the local backend on this machine, which posts commands and reads each answer
/// whole.
class CommandConnection {
public:
    /// Throws if the backend refuses the connection.
    explicit CommandConnection(int port);

    /// The body of the answer to the command, such as "RequestUserCash"; nothing if the connection failed or the status
    /// was not 200.
    std::optional<std::string> Post(std::string_view command, const std::string& body);

private:
    bool Receive();

    Descriptor socket;
    std::string buffer;
};

}  // namespace duelgate::test
