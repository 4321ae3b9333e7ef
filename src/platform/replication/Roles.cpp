/*
 * Drives the process's one server and client from the frame loop: arrivals are taken in the
 * receive phase, changes leave in the send phase, and shutdown stops both.
 */
#include "platform/replication/Roles.h"

#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/replication/ReplicationClient.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/replication/ReplicationServer.h"

namespace duelgate {
namespace {

void Receive() {
    Roles& roles = Roles::Current();
    // The manager is gone, and its role ends with it.
    if (!roles.manager) return roles.StopAll();
    if (const auto server = roles.server) server->Receive();
    if (const auto client = roles.client) client->Receive();
}

void Send() {
    Roles& roles = Roles::Current();
    if (const auto server = roles.server) server->SendChanges();
    if (const auto client = roles.client) client->Flush();
}

void Shutdown() {
    Roles::Current().StopAll();
    Roles::Current() = {};
}

const FrameHook receiveHook(FramePhase::Receive, Receive);
const FrameHook sendHook(FramePhase::Send, Send);
const FrameHook shutdownHook(FramePhase::Shutdown, Shutdown);

}  // namespace

Roles& Roles::Current() {
    // No destructor runs at exit, so Shutdown empties it instead.
    [[clang::no_destroy]] static Roles roles;
    return roles;
}

std::shared_ptr<ReplicationServer> Roles::ServerFor(std::string_view operation) const {
    if (!server) Log::Error("{0} needs an active server.", operation);
    return server;
}

void Roles::StopClient() {
    // The slot is emptied before the stop, so code that runs during it finds no role and cannot
    // stop it twice.
    if (const auto stopped = std::exchange(client, nullptr)) stopped->Stop();
}

void Roles::StopAll() {
    // A host's client goes before the server whose objects it shares.
    StopClient();
    if (const auto stopped = std::exchange(server, nullptr)) stopped->Stop();
}

}  // namespace duelgate
