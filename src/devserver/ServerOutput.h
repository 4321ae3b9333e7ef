/*
 * Passes channel output straight on to a Server, so that code written against ChannelOutput can
 * send, close and schedule without knowing the server; nothing is queued or kept here.
 */
#pragma once

#include "devserver/ChannelEvents.h"
#include "devserver/Server.h"

namespace duelgate::devserver {

/// The backend's channel messages, sent by the server.
class ServerOutput : public ChannelOutput {
public:
    explicit ServerOutput(Server& server) : server(server) {}

    void Emit(ChannelId channel, std::string_view name, std::optional<std::string> argument) override {
        server.Emit(channel, name, std::move(argument));
    }
    void Close(ChannelId channel) override { server.Close(channel); }
    void Later(std::chrono::milliseconds delay, std::function<void()> action) override {
        server.Later(delay, std::move(action));
    }
    void Background(std::function<void()> work, std::function<void()> then) override {
        server.Background(std::move(work), std::move(then));
    }

private:
    // Borrowed, not owned: the server must outlive this object.
    Server& server;
};

}  // namespace duelgate::devserver
