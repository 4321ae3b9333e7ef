// The input is a row of messages. A server gets them from a client that has a player, and a client from its server.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/Target.h"
#include "platform/log/Log.h"
#include "support/RawPeer.h"
#include "support/SampleWorld.h"

namespace duelgate::test {
namespace {

void SendAll(RawPeer& peer, std::string_view input) {
    while (!input.empty()) {
        const size_t payloadBytes = input.size() < kMessageHeaderBytes ? 0 : WireReader(input).Read<uint16_t>();
        const std::string_view packet = input.substr(0, kMessageHeaderBytes + payloadBytes);
        peer.SendBytes(packet);
        input.remove_prefix(packet.size());
    }
}

class Target {
public:
    Target() {
        Log::SetPrinting(false);
        // The sample server would stop at a farewell; here it only lets the sender go.
        world.manager->HandleOnServer<bool>(SampleMessage::Farewell,
                                            [](Ref<NetConnection> sender, bool) { sender->Disconnect(); });
    }

    void Run(std::string_view input) {
        const std::vector<std::string> greeting = AttackServer(input);
        AttackClient(greeting, input);
        world.stage.TakeProblems();
        SampleWorld::TakeNotes();
    }

private:
    /// Answers what the server sent to a client that joined: a walker (3), that client's player (4), and another's (5).
    std::vector<std::string> AttackServer(std::string_view input) {
        world.manager->StartServer();
        world.SpawnWalker();
        RawPeer hostile, honest;
        for (RawPeer* client : {&hostile, &honest}) {
            world.manager->Serve(client->NearEnd());
            client->Send(WireMessage::Ready);
            client->Send(WireMessage::AskForPlayer);
        }
        world.stage.Frame();
        const Ref<NetConnection> bystander = world.manager->Connections().back();
        std::vector<std::string> greeting = hostile.Take();

        SendAll(hostile, input);
        world.stage.Frame();
        Require(bystander && bystander->PlayerObject(), "Another client lost its connection or its player.");
        Require(bystander->PlayerObject()->FindComponent<SamplePlayer>()->score == 0, "Another's command ran.");
        world.manager->Stop();
        return greeting;
    }

    void AttackClient(const std::vector<std::string>& greeting, std::string_view input) {
        RawPeer server;
        world.manager->StartClient(server.NearEnd());
        for (const std::string& packet : greeting) server.SendBytes(packet);
        SendAll(server, input);
        world.stage.Frame();
        world.manager->Stop();
    }

    SampleWorld world;
    LogSubscription noExceptions = FailOnLoggedExceptions();
};

}  // namespace
}  // namespace duelgate::test

FUZZ_ENTRY(duelgate::test::Target)
