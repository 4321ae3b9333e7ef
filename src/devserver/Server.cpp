// PENDING: the transport (HTTP, the bundle files and the Socket.IO channel on one port) replaces this whole file. Until
// then the program links, and refuses to listen.
#include "devserver/Server.h"

#include <stdexcept>

namespace duelgate::devserver {

class Server::Impl {};

namespace {

[[noreturn]] void Missing() {
    throw std::logic_error("The local backend's transport is not built yet.");
}

}  // namespace

Server::Server(Options, ServerHandler&) {}

Server::~Server() = default;

void Server::Listen() {
    Missing();
}

uint16_t Server::Port() const {
    Missing();
}

void Server::Run() {
    Missing();
}

void Server::Stop() {}

void Server::Emit(ChannelId, std::string_view, std::optional<std::string>) {
    Missing();
}

void Server::Close(ChannelId) {
    Missing();
}

void Server::Later(std::chrono::milliseconds, std::function<void()>) {
    Missing();
}

}  // namespace duelgate::devserver
