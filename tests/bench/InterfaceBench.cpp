#include <benchmark/benchmark.h>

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
    state.counters["draw_calls"] = cost.drawCalls;
    state.counters["triangles"] = cost.triangles;
    state.counters["layout_runs"] = static_cast<double>(layoutRuns);
    state.counters["text_work"] = static_cast<double>(textWork);
    state.SetLabel("target: at most 20 draw calls, no layout runs, no text work");
}
BENCHMARK(StillCrowdedScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duelgate::test
