// Figures of the real programs, started as the journeys start them.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "support/Folders.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// Megabytes of a process's peak resident memory so far; 0 once it is gone.
double PeakMegabytes(int processId) {
    std::ifstream status(Format("/proc/{0}/status", processId));
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6) / 1024;
    }
    return 0;
}

/// The offscreen window and no sound card, as on a machine without a display.
const Process::Options kHeadless{.environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}}};

constexpr std::string_view kStartName = "client start to the login screen";
constexpr int kStarts = 5;

/// The real client, from its start to the login screen's first layout, which logs the device's locale; the median of
/// five starts. The first scene's logo brings the login scene in at its second frame and holds nothing back, so no
/// wait of the splash's own lies in this time. The backend runs, as it would.
void ClientStart(benchmark::State& state) {
    std::vector<double> seconds;
    for (auto _ : state) {
        Journey journey(1, "clientstart");
        LocalBackend backend(journey);
        backend.Start();
        for (int start = 0; start < kStarts; ++start) {
            const auto begin = std::chrono::steady_clock::now();
            Process& client = journey.Start("duelgate", {"--profile", Format("start{0}", start)}, kHeadless);
            if (!client.WaitForError("Locale(", 30s)) {
                RecordMissing(kStartName, "s", Target::AtMost(1), "the login screen did not come");
                state.SkipWithError("the login screen did not come");
                return;
            }
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            client.Signal(SIGTERM);
            client.Wait();
        }
    }
    std::ranges::sort(seconds);
    Record(state, kStartName, seconds[seconds.size() / 2], "s", Target::AtMost(1));
    state.counters["fastest_s"] = seconds.front();
    state.counters["slowest_s"] = seconds.back();
}
BENCHMARK(ClientStart)->Iterations(1)->Unit(benchmark::kSecond);

constexpr std::string_view kClientMemoryName = "client peak memory, lobby and a match";

/// Two driven clients enter the lobby, are paired for a ranked match on the backend's match server, and play it until
/// one surrenders; the peak resident memory of the first client over all of it.
void ClientMemory(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(8, "clientmemory");
            LocalBackend backend(journey);
            backend.Start();
            Client first = EnterLobby(journey, "first");
            Client second = EnterLobby(journey, "second");
            EnterRankedMatch(first, second);
            SurrenderOnceAllowed(second, first);
            first.Shot("result");
            Record(state, kClientMemoryName, PeakMegabytes(first.GetProcess().Id()), "MB", Target::AtMost(300));
        } catch (const std::exception& failure) {
            RecordMissing(kClientMemoryName, "MB", Target::AtMost(300), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(ClientMemory)->Iterations(1)->Unit(benchmark::kSecond);

constexpr std::string_view kServerMemoryName = "match server peak memory";
constexpr std::string_view kServerBytesName = "match server to a client, a second";

/// The whole match of two client processes against the match server that the journey `match.two_clients` plays:
/// it measures the server's peak memory and, through a relay before each client, what the server sends it.
void MatchServerOverTheWire(benchmark::State& state) {
    for (auto _ : state) {
        Process journey(ProgramPath("journeys-tests"), {"--gtest_filter=match.two_clients"});
        const bool ended = journey.Wait(300s) == 0;
        const std::string output = journey.Output();
        std::smatch found;
        double peak = 0;
        if (std::regex_search(output, found, std::regex(R"(peak memory \(VmHWM\) (\d+) kB)"))) {
            peak = std::stod(found[1]) / 1024;
        }
        double mostBytes = -1;
        const std::regex bytes(R"(([\d.]+) bytes a second of game time to a client)");
        for (auto line = std::sregex_iterator(output.begin(), output.end(), bytes); line != std::sregex_iterator();
             ++line) {
            mostBytes = std::max(mostBytes, std::stod((*line)[1]));
        }
        if (!ended || peak == 0 || mostBytes < 0) {
            const std::string reason = ended ? "the journey printed no figures" : "the journey failed";
            RecordMissing(kServerMemoryName, "MB", Target::AtMost(40), reason);
            RecordMissing(kServerBytesName, "KB", Target::AtMost(10), reason);
            state.SkipWithError(reason.c_str());
            return;
        }
        Record(state, kServerMemoryName, peak, "MB", Target::AtMost(40));
        Record(state, kServerBytesName, mostBytes / 1024, "KB", Target::AtMost(10));
    }
}
BENCHMARK(MatchServerOverTheWire)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace duelgate::test
