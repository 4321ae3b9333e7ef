#include "support/Stage.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/assets/BundleFile.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "support/Folders.h"

namespace duelgate::test {
namespace {

constexpr int64_t kStartUnixMilliseconds = 1'767'268'800'000;  // Noon of 1 January 2026.

}  // namespace

Stage::Stage() {
    Clock::Stop(DateTime::FromUnixMilliseconds(kStartUnixMilliseconds));
}

Stage::~Stage() {
    EXPECT_THAT(TakeProblems(), testing::IsEmpty());
}

void Stage::Frame(double seconds) {
    Clock::Step(seconds);
    FrameLoop::RunFrame();
}

void Stage::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void Stage::Run(double seconds) {
    Frames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

bool Stage::RunUntil(const std::function<bool()>& condition, double limitSeconds) {
    for (const double end = Clock::RealNow() + limitSeconds; !condition(); Frame()) {
        if (Clock::HasReachedReal(end)) return false;
    }
    return true;
}

bool Stage::FramesUntil(const std::function<bool()>& condition, Limit limit) {
    auto last = std::chrono::steady_clock::now();
    return WaitFor(
        [&] {
            if (condition()) return true;
            const auto now = std::chrono::steady_clock::now();
            Frame(std::min(std::chrono::duration<double>(now - last).count(), kFrameSeconds));
            last = now;
            return condition();
        },
        limit);
}

Ref<Object> Stage::Build(std::string_view yaml) {
    const auto holder = Lifecycle::MakeHolder();
    ObjectBuilder::Build(DataNode::ParseYaml(yaml, "test.yaml").Entries(), *holder);
    const auto tops = holder->Children();
    for (const Ref<Object> top : tops) top->SetParent(&Scenes::ActiveHolder());
    return tops.at(0);
}

void Stage::AddAsset(std::string className, std::string id, std::string_view yaml, std::string bytes) {
    Assets::Open(id,
                 {PackedAsset::Of(std::move(className), id, DataNode::ParseYaml(yaml, "test.yaml"), std::move(bytes))});
}

void Stage::OpenContent() {
    ASSERT_TRUE(Assets::OpenPack(TestPackFolder()));
    Assets::OpenPackedBundles();
}

std::vector<std::string> Stage::TakeProblems() {
    std::vector<std::string> problems = log.Problems();
    log.Clear();
    return problems;
}

}  // namespace duelgate::test
