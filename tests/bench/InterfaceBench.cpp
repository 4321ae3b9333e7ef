#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "support/CrowdedScreen.h"

namespace duelgate::test {
namespace {

/// The time is that of a frame up to its finished draw list, without the graphics device.
void StillCrowdedScreen(benchmark::State& state) {
    CrowdedScreen screen;
    CrowdedScreen::FrameCost cost = screen.Frame();
    int64_t layoutRuns = 0;
    int64_t textWork = 0;
    for (auto _ : state) {
        cost = screen.Frame();
        layoutRuns += cost.layoutRuns;
        textWork += cost.textWork;
    }
    state.counters["triangles"] = cost.triangles;
    Record(state, "still crowded screen: draw calls", cost.drawCalls, "", Target::AtMost(20));
    Record(state, "still crowded screen: layout runs", static_cast<double>(layoutRuns), "", Target::AtMost(0));
    Record(state, "still crowded screen: text work", static_cast<double>(textWork), "", Target::AtMost(0));
}
BENCHMARK(StillCrowdedScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duelgate::test
