#include <string>

#include <gtest/gtest.h>

#include "game/battle/skills/SpellSignEffect.h"
#include "game/match/GameManagerBase.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kSign = R"(
Sign:
  components: {SpellSignEffect: {mainSpellAreaCircle: Area, spellActiveTimingCircle: Timing}}
  children:
    Area: {}
    Timing: {scale: [0, 1, 0]}
)";

// The growing circle reaches the area's circle when the spell strikes, which fast-forward brings closer; then the
// sign goes back to the pool. A sign without time completes at its first frame.
TEST(spell_sign, the_growing_circle_reaches_the_area_when_the_spell_strikes) {
    struct Case {
        float activeSeconds;
        float fastForward;
        double doneAfter;
    };
    for (const Case& c : {Case{2, 1, 2}, Case{2, 2, 1}, Case{0, 1, Stage::kFrameSeconds}}) {
        SCOPED_TRACE(std::to_string(c.activeSeconds) + " s at " + std::to_string(c.fastForward));
        Stage stage;
        const Ref<Object> root = stage.Build("Root: {components: {InGameManager: {}}}");
        const Ref<GameManagerBase> match = root->FindComponent<GameManagerBase>();
        match->IngameSetting().FastForwardSpeed = c.fastForward;
        match->IsAppliedFastForward = true;
        const Ref<Object> object = stage.Build(kSign);
        const Ref<SpellSignEffect> sign = object->FindComponent<SpellSignEffect>();
        sign->SetSpellSignEffect(3, c.activeSeconds);
        const Vec3 area = object->FindChild("Area")->LocalScale();
        EXPECT_FLOAT_EQ(area.x, 3 * SpellSignEffect::kCircleScale);
        EXPECT_FLOAT_EQ(area.z, 3 * SpellSignEffect::kCircleScale);
        if (c.activeSeconds > 0) {
            stage.Run(c.doneAfter / 2);
            EXPECT_NEAR(object->FindChild("Timing")->LocalScale().x, area.x / 2, area.x * 0.05f);
            EXPECT_TRUE(sign->IsSet());
            stage.Run(c.doneAfter / 2 + Stage::kFrameSeconds);
        } else {
            stage.Frame();
        }
        EXPECT_FALSE(object && object->IsActive() && sign && sign->IsSet()) << "back to the pool";
        stage.TakeProblems();
    }
}

// A second call on a running sign changes neither its area nor its time.
TEST(spell_sign, a_running_sign_keeps_its_first_area_and_time) {
    Stage stage;
    const Ref<Object> object = stage.Build(kSign);
    const Ref<SpellSignEffect> sign = object->FindComponent<SpellSignEffect>();
    sign->SetSpellSignEffect(3, 2);
    stage.Run(0.5);
    sign->SetSpellSignEffect(10, 0);
    EXPECT_FLOAT_EQ(object->FindChild("Area")->LocalScale().x, 3 * SpellSignEffect::kCircleScale);
    stage.Run(0.5);
    EXPECT_TRUE(sign->IsSet());
    EXPECT_NEAR(sign->Timer(), 1.0f, 0.05f);
}

}  // namespace
}  // namespace duelgate::test
