#include "support/Visitor.h"

#include <gtest/gtest.h>

namespace duelgate::test {

Visitor::Visitor(std::string url, SocketIoOptions options, const std::vector<std::string>& events)
    : client(std::make_unique<SocketIoClient>(std::move(url), std::move(options))) {
    client->OnConnect([this] { Note("connect"); });
    client->OnConnectFailed([this](const std::string& reason) { Note("failed: " + reason); });
    client->OnDisconnect([this](const std::string& reason) { Note("disconnect: " + reason); });
    for (const std::string& event : events) {
        client->On(event, [=, this](const auto& argument) { Note(event + ": " + argument.value_or("(none)")); });
    }
}

std::string Visitor::Knock() {
    client->Connect();
    return Next();
}

void Visitor::Enter() {
    ASSERT_EQ(Knock(), "connect");
    ASSERT_EQ(Next(), "welcome: 어서 오세요");
}

std::string Visitor::Ask(std::string event, std::optional<std::string> argument) {
    return client->Emit(std::move(event), std::move(argument)) ? Next() : "not sent";
}

}  // namespace duelgate::test
