#include <gmock/gmock.h>

#include "game/battle/units/FieldArea.h"
#include "game/battle/units/ParabolaProjectileFx.h"
#include "platform/object/Object.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

TEST(ParabolaFx, ThrowsOnAnArcAndLandsOnceAtItsTarget) {
    Stage stage;
    const Ref<ParabolaProjectileFx> fx = stage
                                             .Build(R"(
Throw:
  components:
    ParabolaProjectileFx: {FxKey: ThrowTest, velocity: 2.5, maxHeight: 3}
)")
                                             ->FindComponent<ParabolaProjectileFx>();
    ASSERT_EQ(FieldArea::tileSizeAvg, 2);
    std::vector<Vec3> landings;
    // 10 apart at 2.5 tiles of 2 a second: a flight of 2 s.
    fx->SetFx({0, 0, 0}, 2, {10, 0, 0}, [&](Vec3 at) { landings.push_back(at); });
    ASSERT_TRUE(fx->IsSet());

    stage.Run(1);
    // Half way it is at its height, above the middle, and half the thrower's height is blended in.
    EXPECT_NEAR(fx->Position().x, 5, 0.2f);
    EXPECT_NEAR(fx->Position().y, 3 * std::sin(3.14f * 0.5f) + 0.5f, 0.05f);
    EXPECT_TRUE(landings.empty());

    ASSERT_TRUE(stage.RunUntil([&] { return !landings.empty(); }, 2));
    EXPECT_THAT(landings, testing::ElementsAre(Vec3{10, 0, 0}));
    // Its key is in no pool here, so the pool destroys it.
    stage.Frame();
    EXPECT_FALSE(fx);
    stage.Run(0.5);
    EXPECT_EQ(landings.size(), 1u);
}

}  // namespace
}  // namespace duelgate::test
