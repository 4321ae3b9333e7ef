/*
 * Measures how much 10,000 inactive objects add to the time of a frame that moves 500 active ones,
 * and records it as a percentage. Each scene is built afresh and timed over several rounds, and
 * the lowest times are compared.
 */
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

class Drifter : public Component {
protected:
    void OnFrame() override { SetPosition(Position() + kRight * Clock::Delta()); }
};

/// The best time of a frame with 500 active objects, with the inactive ones made in between them. Each of those has
/// been active, as pooled objects have.
double FrameMicroseconds(int inactiveForEachActive) {
    constexpr int kFramesInARound = 200;
    Stage stage;
    for (int i = 0; i < 500; ++i) {
        Object::Create("Active")->AddComponent<Drifter>();
        for (int j = 0; j < inactiveForEachActive; ++j)
            Object::Create("Pooled")->AddComponent<Drifter>()->SetActive(false);
    }
    // The fastest of ten rounds counts, which leaves out rounds slowed by other work; its total is
    // then divided by its 200 frames.
    double best = 1e9;
    for (int round = 0; round < 10; ++round) {
        const auto start = std::chrono::steady_clock::now();
        stage.Frames(kFramesInARound);
        best =
            std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return best / kFramesInARound;
}

void InactiveObjects(benchmark::State& state) {
    double without = 1e9;
    double with = 1e9;
    for (auto _ : state) {
        without = std::min(without, FrameMicroseconds(0));
        with = std::min(with, FrameMicroseconds(20));
    }
    state.counters["frame_us"] = without;
    state.counters["with_10000_inactive_us"] = with;
    // If the frame takes 200 µs without them and 208 with them, the figure is 4 %, within the
    // target of 5.
    Record(state, "frame: added by 10,000 inactive objects", 100 * (with / without - 1), "%", Target::AtMost(5));
}
BENCHMARK(InactiveObjects)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duelgate::test
