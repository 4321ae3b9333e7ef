// One process of the sample world: replication-node server|client PORT TIMEOUT_SECONDS.
// It carries out each line of standard input, and answers it with one line.
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include <poll.h>

#include "platform/scene/Scenes.h"
#include "support/SampleWorld.h"

namespace duelgate::test {
namespace {

// A real pause after each frame, so that the loop does not take a whole processor.
constexpr std::chrono::milliseconds kFramePause{4};

// A single thread does everything: between two frames it answers at most one line, so an answer
// never sees a frame half done.
class Node {
public:
    Node(std::string_view role, int port, float timeoutSeconds) {
        world.manager->port = port;
        world.manager->timeoutSeconds = timeoutSeconds;
        if (role == "server") {
            world.manager->StartServer();
        } else {
            world.manager->StartClient();
        }
    }

    void Run() {
        // Without input the line stays empty and the round only runs a frame. At the end of input
        // getline fails and the loop ends. Clearing the line keeps a command from being carried
        // out again in each later round.
        for (std::string line; !HasInput() || std::getline(std::cin, line); line.clear()) {
            // endl flushes, so whoever waits at the other end of a pipe gets the answer at once.
            if (!line.empty()) std::cout << Answer(line) << std::endl;
            if (stirFramesLeft > 0) Stir();
            world.stage.Frame();
            std::this_thread::sleep_for(kFramePause);
        }
    }

private:
    static bool HasInput() {
        // A timeout of 0 asks without waiting. A closed input counts as ready too, which lets
        // getline find the end.
        pollfd input{STDIN_FILENO, POLLIN};
        return poll(&input, 1, 0) > 0;
    }

    std::string Answer(const std::string& line) {
        const std::string verb = line.substr(0, line.find(' '));
        // A line of one word has no rest: the start is capped at the line's length, since substr
        // throws beyond it.
        const std::string rest = line.substr(std::min(line.size(), verb.size() + 1));
        // A world that is still being stirred gives no snapshot, so the asker has to try again
        // later.
        if (verb == "snapshot") return stirFramesLeft > 0 ? "stirring" : SampleWorld::Snapshot();
        if (verb == "notes") return NotesBeginningWith(rest);
        if (verb == "players") return ToText(world.manager->PlayerCount());
        if (verb == "deals") return deals;
        if (verb == "round-trip") return ToText(world.manager->ServerConnection()->RoundTripSeconds());

        // Sets only the number of frames to stir; the answer comes at once, and Run does the
        // stirring.
        if (verb == "stir") stirFramesLeft = std::stoi(rest);
        if (verb == "start") world.manager->StartClient();
        if (verb == "score") OwnPlayer()->CallCmdScore(std::stoi(rest), "\"승리\"");
        if (verb == "echo-and-stop") {
            // Stop follows without a frame between, so the echo is the last thing these
            // connections are sent.
            for (const auto connection : world.manager->Connections()) {
                connection->Send(SampleMessage::Echo, SampleCard{rest});
            }
            world.manager->Stop();
        }
        return "done";
    }

    // Needs a client that is connected and already has its player object; nothing here checks for
    // that.
    Ref<SamplePlayer> OwnPlayer() const {
        return world.manager->ServerConnection()->PlayerObject()->FindComponent<SamplePlayer>();
    }

    // TakeNotes hands each note over once, so they are gathered in a member: asking again, or for
    // another beginning, still finds the earlier ones. An empty start matches all of them.
    std::string NotesBeginningWith(const std::string& start) {
        std::ranges::copy(SampleWorld::TakeNotes(), std::back_inserter(notes));
        std::string found;
        for (const std::string& note : notes) {
            if (note.starts_with(start)) found += note + ";";
        }
        return found;
    }

    // Gives 0 to count - 1, so Roll(8) == 0 holds about once in eight. The fixed seed makes every
    // run draw the same numbers.
    int Roll(int count) { return static_cast<int>(random() % count); }

    void Stir() {
        --stirFramesLeft;
        if (Roll(8) == 0) world.SpawnWalker({Roll(50), 0, Roll(50)});
        for (const Ref<SampleUnit> unit : Scenes::FindAllActive<SampleUnit>()) {
            // From -10 to 99989, so numbers of several packed lengths and negative ones occur.
            if (Roll(4) == 0) unit->hp = Roll(100'000) - 10;
            if (Roll(30) == 0) unit->title = Format("기사 {0}", Roll(1000));
            if (Roll(30) == 0) Deal(*unit);
            if (const auto mover = unit->FindComponent<SampleMover>()) Stir(*mover);
        }
    }

    void Stir(SampleMover& mover) {
        if (Roll(2) == 0) mover.place = Vec3(Roll(100), 0, Roll(100));
        if (Roll(6) == 0) mover.yaw = static_cast<int16_t>(Roll(360));
        for (const Ref<SampleStormSkill> skill : mover.GetObject()->FindComponents<SampleStormSkill>()) {
            if (Roll(20) == 0) ++skill->level;
            if (Roll(20) == 0) skill->coolTime += 0.5f;
            if (Roll(20) == 0) skill->count -= 1;
        }
        // A walker comes about every 8 frames and each mover goes after about 150, so their number
        // levels off near 150 / 8, about 19.
        if (Roll(150) == 0) mover.GetObject()->Destroy();
    }

    // Each card has a new number as its key, so a lost, doubled or swapped call shows in the text.
    // The hp is noted as it stands at the call, because the changes before a call must arrive
    // ahead of it.
    void Deal(SampleUnit& unit) {
        const SampleCard card{ToText(++dealCount), SampleSide::North, 255};
        unit.CallRpcDeal({card});
        deals += Format("dealt {0} North 255 at hp {1};", card.key, unit.hp);
    }

    SampleWorld world;
    std::mt19937 random{1};
    int stirFramesLeft = 0;
    int dealCount = 0;
    std::string deals;  // What a client notes if every call reaches it, in order and after the changes before it.
    std::vector<std::string> notes;
};

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    duelgate::test::Node(argv[1], std::stoi(argv[2]), std::stof(argv[3])).Run();
}
