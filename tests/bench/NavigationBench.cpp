#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "platform/math/Random.h"
#include "platform/text/Format.h"
#include "support/NavArena.h"

namespace duelgate::test {
namespace {

/// One fixed step of 60 agents in the middle of the field, of which so many stand. The others walk to and fro through
/// them, and get their destination in every step as units do.
void NavigationStep(benchmark::State& state) {
    NavArena arena;
    Random random(1);
    std::vector<Vec3> goals;
    for (int i = 0; i < 60; ++i) {
        arena.Add({random.Float(-12, 12), 0, random.Float(-12, 12)})->SetStopped(i < state.range(0));
        goals.emplace_back(random.Float(-12, 12), 0, i % 2 == 0 ? 16 : -16);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < goals.size(); ++i) {
            if (Distance(arena.agents[i]->Position(), goals[i]) < 2) goals[i] = -goals[i];
            arena.agents[i]->SetDestination(goals[i]);
        }
        arena.Step();
    }
    const double microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    Record(state, Format("navigation step of 60 agents, {0} standing", state.range(0)), microseconds, "us",
           Target::None());
}
BENCHMARK(NavigationStep)->ArgName("standing")->Arg(0)->Arg(30)->Iterations(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duelgate::test
