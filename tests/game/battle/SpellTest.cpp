/*
 * Runs spells from definitions built in code and checks how long a cast lasts, how times and
 * ranges are limited, and which effect modules a stage gets. Stage_ and Definition make the input,
 * and SpellStage holds a server with one spell below it. Its Cast hands over the data, invokes the
 * spell and steps frames until the spell turns inactive. SetData has to come before Invoke, since
 * it builds the stages that the tests read through Effectors. Some tests give one spell several
 * definitions in turn, so what an earlier one leaves behind matters.
 */
#include <gtest/gtest.h>

#include "game/battle/skills/Spell.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellEffectModule.h"
#include "game/battle/skills/SpellEffector.h"
#include "game/battle/skills/SpellInvoker.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"

namespace duelgate::test {

/// The match server of the spells' tests: it opens no socket.
class SpellServer : public ReplicationManager {};
// The registration lets the scene text in SpellStage name this component.
REGISTER_COMPONENT(SpellServer);

namespace {

// Each stage gets an active damage module, but the scenes here hold no units, so the tests of
// timing are not touched by what it deals.
SpellEffectorData Stage_(float duration, float period, float range = 2) {
    SpellEffectorData stage;
    stage.duration = duration;
    stage.period = period;
    stage.range = range;
    stage.dmageSEModule.isActive = true;
    stage.dmageSEModule.power = 100;
    return stage;
}

std::shared_ptr<const SpellData> Definition(SpellInvokerData invoker, std::vector<SpellEffectorData> stages,
                                            float destroyDelay = 0) {
    auto definition = std::make_shared<SpellData>();
    definition->spellKey = "S0001";
    definition->level = 1;
    definition->invoker = invoker;
    definition->effectors = std::move(stages);
    definition->destroyDelay = destroyDelay;
    return definition;
}

struct SpellStage : Stage {
    SpellStage() {
        spell = Build(R"(
Cast:
  components: {SpellServer: {}}
  children:
    Spell: {components: {NetObject: {}, Spell: {}}}
)")
                    ->FindComponent<SpellServer>()
                    ->GetObject()
                    ->FindChild("Spell")
                    ->FindComponent<Spell>();
        GetServer()->StartServer();
        Frame();
    }

    // The server sits on the parent of the spell's object, so it is looked up from the spell
    // instead of being kept in a second field.
    Ref<SpellServer> GetServer() { return spell->GetObject()->Parent()->FindComponent<SpellServer>(); }

    /// Seconds from the cast to the end of the spell, or -1 if it does not end within 10 s.
    double Cast(std::shared_ptr<const SpellData> definition) {
        spell->SetData(std::move(definition));
        // The flag is raised by hand because the wait below ends as soon as it is false. After an
        // earlier cast it is already down, and without this line the wait could end at once.
        spell->isActive = true;
        const double start = Clock::Now();
        spell->Invoke({1, 0, -15});
        if (!RunUntil([&] { return !spell->isActive; })) return -1;
        return Clock::Now() - start;
    }

    Ref<Spell> spell;
};

// The expected end is the wait plus the longest stage plus the delay: 2 + 3 + 0 = 5 in the first
// case, and 0 + 4 + 0.5 = 4.5 in the last, where the stages run side by side. The second case
// carries a wait of 2 s that an immediate start ignores, and its stage of no length still takes
// one frame.
TEST(Spells, ASpellEndsWhenItsWaitItsLongestStageAndItsDelayAreOver) {
    using enum ESpellInvokerType;
    struct Case {
        std::string_view what;
        SpellInvokerData invoker;
        std::vector<SpellEffectorData> stages;
        float destroyDelay;
        double endsAfter;
    };
    for (const Case& c : {
             Case{"a wait, then three periods", {INVOKE_AFTER_SECONDS, false, "", 2}, {Stage_(3, 1)}, 0, 5},
             Case{"at once, one frame", {INVOKE_IMMEDIATELY, false, "", 2}, {Stage_(0, 0)}, 0, Stage::kFrameSeconds},
             Case{"frame by frame", {INVOKE_IMMEDIATELY, false, "", 0}, {Stage_(0.5f, 0)}, 0, 0.5},
             Case{"the longer of two", {INVOKE_IMMEDIATELY, false, "", 0}, {Stage_(1, 1), Stage_(4, 1)}, 0.5f, 4.5},
         }) {
        SpellStage stage;
        EXPECT_NEAR(stage.Cast(Definition(c.invoker, c.stages, c.destroyDelay)), c.endsAfter,
                    Stage::kFrameSeconds + 0.001)
            << c.what;
        EXPECT_TRUE(stage.spell->Effectors().empty()) << c.what;  // So that the next cast starts afresh.
    }
}

// The invoker also carries 3 s, but they are no fallback for the missing effect: the cast ends
// after the stage's 1 s, not after 4.
TEST(Spells, AnEffectThatIsNotThereLetsTheStagesBeginAtOnce) {
    SpellStage stage;
    EXPECT_NEAR(stage.Cast(Definition({ESpellInvokerType::INVOKE_AFTER_FX, false, "", 3}, {Stage_(1, 1)})), 1,
                Stage::kFrameSeconds + 0.001);
    EXPECT_EQ(stage.TakeProblems().size(), 1);  // An after-effect wait without an effect key.
}

TEST(Spells, AReusedSpellRunsOnlyItsNewStages) {
    SpellStage stage;
    const auto twoStages =
        Definition({ESpellInvokerType::INVOKE_IMMEDIATELY, false, "", 0}, {Stage_(1, 1), Stage_(1, 1)});
    EXPECT_GT(stage.Cast(twoStages), 0);
    stage.spell->SetData(Definition({ESpellInvokerType::INVOKE_IMMEDIATELY, false, "", 0}, {Stage_(2, 1)}));
    ASSERT_EQ(stage.spell->Effectors().size(), 1);
    // The old stages lasted 1 s and the new one lasts 2, so this tells a fresh stage from one kept
    // over.
    EXPECT_EQ(stage.spell->Effectors()[0]->Duration(), 2);
}

// Negative times are raised to 0 for each stage by itself; the second stage keeps its 3 and 1
// beside a neighbour of -1 and -0.5.
TEST(Spells, ATimeOfAStageOrAWaitBelowZeroCountsAsNone) {
    SpellStage stage;
    stage.spell->SetData(Definition({}, {Stage_(-1, -0.5f), Stage_(3, 1)}));
    const auto& stages = stage.spell->Effectors();
    EXPECT_EQ(stages[0]->Duration(), 0);
    EXPECT_EQ(stages[0]->Period(), 0);
    EXPECT_EQ(stages[1]->Duration(), 3);
    EXPECT_EQ(stages[1]->Period(), 1);
    EXPECT_EQ(SpellInvoker(SpellInvokerData{ESpellInvokerType::INVOKE_AFTER_SECONDS, false, "", -2}).WaitSeconds(), 0);
}

TEST(Spells, AStagesAreaIsHalfItsRangeInTilesAndTheSpellsAtLeastOne) {
    SpellStage stage;
    stage.spell->SetData(Definition({}, {Stage_(1, 1, 0.5f), Stage_(1, 1, 0.8f)}));
    // Range gives back the record's value as it is, even below 1. The lower limit of 1 applies to
    // mainRange, which takes the largest stage: 0.5 and 0.8 give 1, while 2 and 3.5 give 3.5.
    EXPECT_EQ(stage.spell->Effectors()[0]->Range(), 0.5f);
    EXPECT_EQ(stage.spell->mainRange(), 1);
    stage.Run(0.1);
    stage.spell->SetData(Definition({}, {Stage_(1, 1, 2), Stage_(1, 1, 3.5f)}));
    EXPECT_EQ(stage.spell->mainRange(), 3.5f);
}

TEST(Spells, AStageBuildsOnlyItsActiveModulesInTheirOrder) {
    SpellStage stage;
    SpellEffectorData record = Stage_(1, 1);
    record.dmageSEModule.damageGiveType = EDamageGiveType::MaxHpPercent;
    record.dmageSEModule.power = 10;
    record.healSEModule.isActive = true;
    record.statusEffectSEModule.isActive = true;
    record.shieldSEModule.fxKey = "CFX_0001";  // Not active: no module, nothing shown.
    // The heal is switched on before the status effect, yet comes after it in the list, so the
    // order is that of CreateModules and not of the record's use.
    const auto modules = SpellEffectModule::CreateModules(stage.spell, record);
    ASSERT_EQ(modules.size(), 3);
    EXPECT_EQ(modules[0]->moduleType(), ESpellEffectModuleType::DAMAGE_SE_MODULE);
    EXPECT_EQ(modules[1]->moduleType(), ESpellEffectModuleType::STATUS_EFFECT_SE_MODULE);
    EXPECT_EQ(modules[2]->moduleType(), ESpellEffectModuleType::HEAL_SE_MODULE);

    struct Case {
        EDamageGiveType type;
        int power;
        std::optional<int> damageTo1000;
    };
    // A fixed power is taken as it is, and a percentage is taken of the 1000 passed in, so 33
    // gives 330. A percentage of the present hit points yields no value here, which the empty
    // optional stands for.
    for (const Case& c : {Case{EDamageGiveType::Fixed, 150, 150}, Case{EDamageGiveType::MaxHpPercent, 10, 100},
                          Case{EDamageGiveType::MaxHpPercent, 33, 330}, Case{EDamageGiveType::NowHpPercent, 10, {}}}) {
        DamageSEModuleData data;
        data.isActive = true;
        data.damageGiveType = c.type;
        data.power = c.power;
        EXPECT_EQ(DamageSEModule(stage.spell, data).DamageFor(1000), c.damageTo1000) << NameOf(c.type);
    }
}

}  // namespace
}  // namespace duelgate::test
