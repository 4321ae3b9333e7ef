// The charm, mirror shield, strip strike, damage zone, death summon, stun shot, frostbite, spell delivery and fear
// skills at work on the real templates of the cards that carry them, on a match server with the real content: who is
// hit, by how much, when and for how long. The rows are those of level 1; the unit AI is paused so that only the
// skills act, unless a case says otherwise.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/StraightRangeAttackData.h"
#include "game/battle/skills/UICharacterSkillData.h"
#include "game/battle/skills/catalogue/AttackCountUnitSkills.h"
#include "game/battle/skills/catalogue/EventUnitSkills.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/Fx_FlamePath.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/replication/Protocol.h"
#include "platform/replication/Replication.h"
#include "platform/replication/ReplicationServer.h"
#include "platform/replication/Roles.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "support/RawPeer.h"

namespace duelgate::test {
namespace {

constexpr Vec3 kHere{0, 0, 10};  // Where the skill's unit stands, on the south half, facing +z.

Vec3 Ahead(float distance, float aside = 0) {
    return kHere + Vec3{aside, 0, distance};
}

/// A match server with the real battlefield, the spawner and every template of the tables, in the battle of turn 1,
/// with the unit AI paused.
struct SkillScene : RealField {
    /// A character of the key and side, in battle.
    static Ref<Unit> Spawn(const std::string& key, FieldType side, Vec3 position, Quat rotation = kNoRotation) {
        const Ref<Unit> unit = RealField::Spawn(key, side, position, rotation);
        EXPECT_TRUE(unit) << key;
        return unit;
    }
    static Ref<Unit> Enemy(const std::string& key, Vec3 position) { return Spawn(key, FieldType::NORTH, position); }
    static Ref<Unit> Ally(const std::string& key, Vec3 position) { return Spawn(key, FieldType::SOUTH, position); }

    /// A full charge, and the attack that is due uses the skill in its place, as the attack pipeline does.
    static bool ChargeAndAttack(const Ref<Unit>& unit, AttackCountSkill& skill) {
        skill.CurrentAttackCount(skill.needAttackCount);
        SkillEvents& hooks = unit->skillEvents;
        if (!hooks.OnCheckUseableSkillFromAttack.Raise()) return false;
        hooks.OnUseSkillAtAttack.Raise();
        return true;
    }

    /// The seconds until the condition holds, or a negative number when it does not within `limit`.
    double SecondsUntil(const std::function<bool()>& condition, double limit = 10) {
        const double start = Clock::Now();
        return stage.RunUntil(condition, limit) ? Clock::Now() - start : -1;
    }

    static EUnitState StateOf(const Ref<Unit>& unit) { return unit->unitStateCon->UnitState(); }
    static int Lost(const Ref<Unit>& unit) { return unit->GetMaxHp() - unit->nowHp; }
};

// The charm

TEST(skills, a_charm_starts_only_with_an_enemy_character_in_earshot_and_fascinates_the_farthest_enemy_for_its_time) {
    SkillScene scene;
    // Six tiles of earshot, one enemy, 2 s, after 5 attacks; the cast takes 0.4 s.
    const Ref<Unit> singer = SkillScene::Ally("C0015", kHere);
    const auto charm = SkillOf<Skill_ST_0009>(singer);
    EXPECT_EQ(charm->needAttackCount.Get(), 5);
    EXPECT_FLOAT_EQ(charm->range, 6 * Tile());

    ASSERT_TRUE(NetworkSpawner::ReadyMonster(FieldType::NONE, "M0005", 1));
    const Ref<Unit> monster = NetworkSpawner::SpawnMonster(FieldType::NONE, "M0005", Ahead(7), kNoRotation, 1);
    ASSERT_TRUE(monster);
    charm->CurrentAttackCount(5);
    EXPECT_FALSE(charm->CheckUseableSkill()) << "a monster alone does not start it";

    const Ref<Unit> near = SkillScene::Enemy("C0003", Ahead(4));
    const Ref<Unit> far = SkillScene::Enemy("C0005", Ahead(10));
    const Ref<Unit> beyond = SkillScene::Enemy("C0016", Ahead(13));
    ASSERT_TRUE(SkillScene::ChargeAndAttack(singer, *charm));
    EXPECT_TRUE(singer->IsChannelingSkill());

    // The cast, then the charm's flight of ten units at fourteen a second.
    const double charmed = scene.SecondsUntil([&] { return SkillScene::StateOf(far) == EUnitState::Fascinated; }, 3);
    EXPECT_GT(charmed, 0.4 + 0.5);
    EXPECT_LT(charmed, 0.4 + 1.2);
    for (const Ref<Unit>& other : {near, beyond, monster}) EXPECT_EQ(SkillScene::StateOf(other), EUnitState::Normal);

    // The charm names its singer, toward whom the charmed unit walks.
    const float distance = Distance(far->Position(), singer->Position());
    scene.stage.Run(1.8);
    EXPECT_EQ(SkillScene::StateOf(far), EUnitState::Fascinated);
    EXPECT_LT(Distance(far->Position(), singer->Position()), distance - 1);
    scene.stage.Run(0.4);
    EXPECT_EQ(SkillScene::StateOf(far), EUnitState::Normal) << "2 s and no longer";
    EXPECT_FALSE(charm->IsUseSkill());
    EXPECT_FALSE(singer->IsChannelingSkill());
    EXPECT_EQ(charm->CurrentAttackCount(), 0);
}

TEST(skills, a_charm_whose_target_dies_on_the_way_charms_nobody) {
    SkillScene scene;
    const Ref<Unit> singer = SkillScene::Ally("C0015", kHere);
    const auto charm = SkillOf<Skill_ST_0009>(singer);
    const Ref<Unit> far = SkillScene::Enemy("C0005", Ahead(10));
    const Ref<Unit> near = SkillScene::Enemy("C0003", Ahead(4));
    ASSERT_TRUE(SkillScene::ChargeAndAttack(singer, *charm));
    scene.stage.Run(0.5);  // The charm is on its way.
    far->Attacked(AttackInfo(FieldType::SOUTH, "C0001", 10000, DamageType::Spell, false, {}));
    scene.stage.Run(2);
    EXPECT_EQ(SkillScene::StateOf(near), EUnitState::Normal);
    EXPECT_FALSE(charm->IsUseSkill());
}

// The mirror shields

struct ShieldCase {
    const char* name;
    std::vector<std::pair<const char*, float>> allies;  // Key and share of hit points, from one tile aside on.
    std::vector<bool> shielded;
};

TEST(skills, mirror_shields_go_to_the_two_weakest_allies_in_reach_melee_ones_first) {
    const std::vector<ShieldCase> cases = {
        {"melee before ranged", {{"C0012", 0.5f}, {"C0003", 1}, {"C0005", 0.1f}}, {true, true, false}},
        {"ranged when no melee", {{"C0005", 1}, {"C0002", 0.5f}}, {true, true}},
        {"the lowest shares of three", {{"C0003", 0.9f}, {"C0016", 0.5f}, {"C0012", 0.3f}}, {false, true, true}},
    };
    for (const ShieldCase& each : cases) {
        SCOPED_TRACE(each.name);
        SkillScene scene;
        // Five tiles, two allies, 120 absorbed for 5 s, after 4 attacks.
        const Ref<Unit> maid = SkillScene::Ally("C0009", kHere);
        const auto mirror = SkillOf<Skill_ST_0010>(maid);
        std::vector<Ref<Unit>> allies;
        float aside = Tile();
        for (const auto& [key, share] : each.allies) {
            const Ref<Unit> ally = SkillScene::Ally(key, kHere + Vec3{aside, 0, 0});
            ally->nowHp = static_cast<int>(static_cast<float>(ally->GetMaxHp()) * share);
            allies.push_back(ally);
            aside += Tile();
        }
        const Ref<Unit> outOfReach = SkillScene::Ally("C0003", Ahead(12));
        ASSERT_TRUE(SkillScene::ChargeAndAttack(maid, *mirror));
        scene.stage.Run(3);
        for (size_t i = 0; i < allies.size(); ++i) {
            SCOPED_TRACE(each.allies[i].first);
            EXPECT_EQ(allies[i]->unitStateCon->mirrorShieldAmount.Get(), each.shielded[i] ? 120 : 0);
        }
        EXPECT_EQ(outOfReach->unitStateCon->mirrorShieldAmount.Get(), 0);
        EXPECT_EQ(maid->unitStateCon->mirrorShieldAmount.Get(), 0) << "never itself";
        EXPECT_FALSE(mirror->IsUseSkill());
        EXPECT_EQ(mirror->CurrentAttackCount(), 0);
    }
}

TEST(skills, a_broken_mirror_shield_reflects_five_percent_of_its_bearers_hit_points_but_never_less_than_twenty) {
    struct Case {
        const char* ally;
        int reflected;
    };
    // 980 × 5 % = 49; 210 × 5 % = 10, below the floor of 20.
    for (const Case& each : {Case{"C0012", 49}, Case{"C0016", 20}}) {
        SCOPED_TRACE(each.ally);
        SkillScene scene;
        const Ref<Unit> maid = SkillScene::Ally("C0009", kHere);
        const auto mirror = SkillOf<Skill_ST_0010>(maid);
        const Ref<Unit> ally = SkillScene::Ally(each.ally, Ahead(4));
        ASSERT_TRUE(SkillScene::ChargeAndAttack(maid, *mirror));
        ASSERT_GT(scene.SecondsUntil([&] { return ally->unitStateCon->mirrorShieldAmount.Get() > 0; }, 3), 0);
        const Ref<Unit> bystander = SkillScene::Enemy("C0012", Ahead(4 + Tile()));
        // A hit of 150 breaks the 120 of the shield; 30 reach the hit points.
        ally->Attacked(AttackInfo(FieldType::NORTH, "C0003", 150, DamageType::Skill, false, {}));
        EXPECT_EQ(SkillScene::Lost(ally), 30);
        EXPECT_EQ(SkillScene::Lost(bystander), each.reflected);
        EXPECT_EQ(ally->unitStateCon->mirrorShieldAmount.Get(), 0);
    }
}

TEST(skills, a_mirror_shield_lasts_five_seconds) {
    SkillScene scene;
    const Ref<Unit> maid = SkillScene::Ally("C0009", kHere);
    const Ref<Unit> ally = SkillScene::Ally("C0003", Ahead(4));
    ASSERT_TRUE(SkillScene::ChargeAndAttack(maid, *SkillOf<Skill_ST_0010>(maid)));
    ASSERT_GT(scene.SecondsUntil([&] { return ally->unitStateCon->mirrorShieldAmount.Get() > 0; }, 3), 0);
    const double lasted = scene.SecondsUntil([&] { return ally->unitStateCon->mirrorShieldAmount.Get() == 0; }, 8);
    EXPECT_NEAR(lasted, 5, 0.1);
}

// The strip strike

TEST(skills, a_strip_strike_hits_every_enemy_five_tiles_ahead_and_a_tile_and_a_half_wide_for_130_percent) {
    SkillScene scene;
    // 56 damage × 130 % = 72.8, so 72, after 3 attacks; a reach of two tiles.
    const Ref<Unit> unicorn = SkillScene::Ally("C0024", kHere);
    const auto strike = SkillOf<Skill_ST_0011>(unicorn);
    const Ref<Unit> target = SkillScene::Enemy("C0012", Ahead(3));
    const Ref<Unit> behind = SkillScene::Enemy("C0012", Ahead(9));
    const Ref<Unit> past = SkillScene::Enemy("C0012", Ahead(11));
    const Ref<Unit> aside = SkillScene::Enemy("C0012", Ahead(5, 2.5f));
    const Ref<Unit> ally = SkillScene::Ally("C0012", Ahead(6, 0.5f));
    unicorn->SetTarget(target);
    ASSERT_TRUE(SkillScene::ChargeAndAttack(unicorn, *strike));
    EXPECT_TRUE(strike->IsUseSkill());
    scene.stage.Run(0.25);
    EXPECT_EQ(SkillScene::Lost(target), 0) << "still casting";
    scene.stage.Run(0.1);
    EXPECT_EQ(SkillScene::Lost(target), 72);
    EXPECT_EQ(SkillScene::Lost(behind), 72);
    EXPECT_EQ(SkillScene::Lost(past), 0);
    EXPECT_EQ(SkillScene::Lost(aside), 0);
    EXPECT_EQ(SkillScene::Lost(ally), 0);
    scene.stage.Run(0.4);
    EXPECT_FALSE(strike->IsUseSkill());
    EXPECT_FALSE(unicorn->IsChannelingSkill());
    EXPECT_EQ(strike->CurrentAttackCount(), 0);
}

TEST(skills, a_strip_strike_waits_until_its_unit_faces_the_target) {
    struct Case {
        float degrees;
        bool starts;
    };
    for (const Case& each : {Case{4, true}, Case{5.5f, false}, Case{30, false}}) {
        SCOPED_TRACE(each.degrees);
        SkillScene scene;
        const Ref<Unit> unicorn =
            SkillScene::Spawn("C0024", FieldType::SOUTH, kHere, FromEuler(Vec3{0, each.degrees, 0}));
        const auto strike = SkillOf<Skill_ST_0011>(unicorn);
        const Ref<Unit> target = SkillScene::Enemy("C0012", Ahead(3));
        unicorn->SetTarget(target);
        SkillScene::ChargeAndAttack(unicorn, *strike);
        EXPECT_EQ(strike->IsUseSkill(), each.starts);
        scene.stage.Run(1);
        EXPECT_EQ(SkillScene::Lost(target), each.starts ? 72 : 0);
    }
}

TEST(skills, a_strip_strike_that_finds_its_strip_empty_keeps_its_charge_and_channels_for_four_tenths_of_a_second) {
    SkillScene scene;
    const Ref<Unit> unicorn = SkillScene::Ally("C0024", kHere);
    const auto strike = SkillOf<Skill_ST_0011>(unicorn);
    const Ref<Unit> target = SkillScene::Enemy("C0012", Ahead(3));
    unicorn->SetTarget(target);
    ASSERT_TRUE(SkillScene::ChargeAndAttack(unicorn, *strike));
    target->Warp(Ahead(3, 8));  // Out of the strip while the cast goes on.
    scene.stage.Run(0.35);
    EXPECT_FALSE(strike->IsUseSkill());
    EXPECT_TRUE(unicorn->IsChannelingSkill());
    EXPECT_EQ(strike->CurrentAttackCount(), 3);
    const double pause = scene.SecondsUntil([&] { return !unicorn->IsChannelingSkill(); }, 1);
    EXPECT_NEAR(pause, 0.4, 0.1);
    EXPECT_EQ(SkillScene::Lost(target), 0);
}

// The damage zone

TEST(skills, a_damage_zone_burns_where_the_target_stood_at_the_cast_for_18_every_half_second_for_three_seconds) {
    SkillScene scene;
    // A strip two tiles wide and five long, laid a tile short of the target; 18 every 0.5 s for 3 s; the cast takes
    // 0.5 s.
    const Ref<Unit> dragon = SkillScene::Ally("C0013", kHere);
    const auto zone = SkillOf<Skill_ST_0012>(dragon);
    const Ref<Unit> target = SkillScene::Enemy("C0012", Ahead(6));
    dragon->SetTarget(target);
    ASSERT_TRUE(SkillScene::ChargeAndAttack(dragon, *zone));
    target->Warp(Ahead(6, 20));  // It walks away during the cast.
    const Ref<Unit> inside = SkillScene::Enemy("C0012", Ahead(5));
    const Ref<Unit> deep = SkillScene::Enemy("C0012", Ahead(13));
    const Ref<Unit> short_ = SkillScene::Enemy("C0012", Ahead(3));
    const Ref<Unit> ally = SkillScene::Ally("C0012", Ahead(7, 0.5f));

    scene.stage.Run(0.45);
    EXPECT_EQ(SkillScene::Lost(inside), 0) << "still casting";
    const double first = scene.SecondsUntil([&] { return SkillScene::Lost(inside) > 0; }, 1);
    EXPECT_LT(first, 0.2);
    EXPECT_EQ(SkillScene::Lost(inside), 18);
    scene.stage.Run(4);
    // A hit as it is laid and one at each half second of its three: seven.
    EXPECT_EQ(SkillScene::Lost(inside), 7 * 18);
    EXPECT_EQ(SkillScene::Lost(deep), 7 * 18);
    EXPECT_EQ(SkillScene::Lost(short_), 0);
    EXPECT_EQ(SkillScene::Lost(target), 0);
    EXPECT_EQ(SkillScene::Lost(ally), 0);
    EXPECT_FALSE(zone->IsUseSkill());
    EXPECT_EQ(zone->CurrentAttackCount(), 0);
}

// The zone's look: the server sends the clients the path of flames with the zone's place, turn and numbers, and
// spawns none itself; a client that reads the call lays a flame a unit along the strip for each unit of its reach.
TEST(skills, a_damage_zone_sends_its_clients_a_path_of_flames_along_its_strip_and_shows_none_on_the_server) {
    SkillScene scene;
    // A bare client, ready without the match's handshake.
    RawPeer client;
    scene.manager->Serve(client.NearEnd());
    scene.stage.Frame();
    ASSERT_EQ(scene.manager->Connections().size(), 1u);
    Roles::Current().server->MakeReady(*scene.manager->Connections()[0]);
    scene.stage.Frame();
    client.Take();
    const Quat facing = FromEuler(Vec3{0, 90, 0});
    const Ref<Unit> dragon = SkillScene::Spawn("C0013", FieldType::SOUTH, kHere, facing);
    const auto zone = SkillOf<Skill_ST_0012>(dragon);
    const Ref<Unit> target = SkillScene::Enemy("C0012", kHere + Vec3{6, 0, 0});
    dragon->SetTarget(target);
    ASSERT_TRUE(SkillScene::ChargeAndAttack(dragon, *zone));
    ASSERT_TRUE(scene.stage.RunUntil([&] { return SkillScene::Lost(target) > 0; }, 1));

    struct Sent {
        Vec3 position;
        float rotY;
        std::string attack;
    };
    std::vector<Sent> sent;
    for (const std::string& packet : client.Take()) {
        OpenedMessage message = OpenMessage(packet);
        if (message.type != WireMessage::ClientCall && message.type != WireMessage::SiblingClientCall) continue;
        // The sibling's index, when it is one; the call's id and the object's.
        if (message.type == WireMessage::SiblingClientCall) message.payload.Read<uint32_t>();
        if (message.payload.Read<uint32_t>() != CallIdOf("Skill_ST_0012:Rpc:RpcFlamePath")) continue;
        EXPECT_EQ(message.payload.Read<uint32_t>(), dragon->NetId());
        Sent call;
        call.position = message.payload.Read<Vec3>();
        call.rotY = message.payload.Read<float>();
        call.attack = message.payload.Read<std::string>();
        sent.push_back(call);
    }
    ASSERT_EQ(sent.size(), 1u);
    // A tile short of the target, turned as the dragon faces.
    EXPECT_NEAR(Distance(sent[0].position, kHere + Vec3{6 - Tile(), 0, 0}), 0, 1e-3);
    EXPECT_NEAR(sent[0].rotY, 90, 1e-3);
    StraightRangeAttackData attack;
    ASSERT_TRUE(attack.SetAllDataFromString(sent[0].attack));
    EXPECT_FLOAT_EQ(attack.width, zone->width);
    EXPECT_FLOAT_EQ(attack.range, zone->range);
    EXPECT_FLOAT_EQ(attack.duration, zone->duration);
    EXPECT_FLOAT_EQ(attack.damageCycle, zone->damageCycle);
    EXPECT_EQ(attack.damage, zone->damage);
    EXPECT_NEAR(attack.dir.x, 1, 1e-4);
    EXPECT_TRUE(Scenes::FindAllActive<Fx_FlamePath>().empty()) << "the server shows no flames";

    // What a client makes of the call.
    zone->RpcFlamePath(sent[0].position, sent[0].rotY, sent[0].attack);
    scene.stage.Run(0.1f * zone->range);
    const std::vector<Ref<Fx_FlamePath>> paths = Scenes::FindAllActive<Fx_FlamePath>();
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<Ref<Object>>& flames = paths[0]->psGobjs;
    ASSERT_EQ(flames.size(), static_cast<size_t>(zone->range));
    for (size_t i = 0; i < flames.size(); ++i) {
        const Vec3 expected = sent[0].position + Vec3{static_cast<float>(i + 1), 0, 0};
        EXPECT_NEAR(Distance(flames[i]->Position(), expected), 0, 1e-3) << i;
    }
    scene.stage.TakeProblems();
}

// The death summon and the fear, on the pumpkin

/// The summoned units of the key that are active.
std::vector<Ref<SubCharacter>> Summoned() {
    return Unit::GetAllSubCharacters([](const SubCharacter& unit) { return unit.isActive && !unit.isDie; });
}

TEST(skills, a_fallen_pumpkin_leaves_two_seedlings_a_unit_to_each_side_in_every_life_and_on_either_side) {
    SkillScene scene;
    Ref<Unit> first;
    for (const FieldType side : {FieldType::SOUTH, FieldType::NORTH, FieldType::SOUTH}) {
        SCOPED_TRACE(NameOf(side));
        const Quat facing = FromEuler(Vec3{0, side == FieldType::NORTH ? 180.0f : 30.0f, 0});
        const Ref<Unit> jack = SkillScene::Spawn("C0018", side, kHere, facing);
        if (!first) first = jack;
        EXPECT_EQ(jack, first) << "the parked object is used again";
        const size_t before = Summoned().size();
        jack->Attacked(AttackInfo(side == FieldType::NORTH ? FieldType::SOUTH : FieldType::NORTH, "C0001", 10000,
                                  DamageType::Spell, false, {}));
        EXPECT_TRUE(jack->isDie.Get());
        EXPECT_TRUE(scene.game->IsServerSpawnWaitSubChars()) << "a monster phase waits for them";
        const std::vector<Ref<SubCharacter>> seedlings = Summoned();
        ASSERT_EQ(seedlings.size(), before + 2);
        const Vec3 right = facing * kRight;
        for (size_t i = 0; i < 2; ++i) {
            const Ref<SubCharacter>& seedling = seedlings[before + i];
            EXPECT_EQ(seedling->unitKey, "C0019");
            EXPECT_EQ(seedling->ownerFieldType.Get(), side);
            EXPECT_EQ(seedling->positionState.Get(), EPositionState::Battle);
            EXPECT_EQ(seedling->level, 1);
            const Vec3 expected = kHere + right * (i == 0 ? -1.0f : 1.0f);
            EXPECT_NEAR(Distance(seedling->Position(), expected), 0, 1e-3);
            EXPECT_NEAR(AngleBetween(seedling->Rotation(), facing), 0, 0.01);
        }
        scene.stage.Run(0.2);
        EXPECT_FALSE(SkillOf<Skill_ST_0013>(jack)->IsUseSkill());
        jack->DestroySelf();  // Back to the pool, for the next life.
    }
}

TEST(skills, a_pumpkin_hurt_to_thirty_percent_frightens_the_enemies_around_once_a_battle) {
    SkillScene scene;
    // 720 × 30 % = 216; two and a half tiles; fear for 1.5 s; the cast takes 0.3 s.
    const Ref<Unit> jack = SkillScene::Ally("C0018", kHere);
    const auto scream = SkillOf<Skill_ST_0017>(jack);
    EXPECT_EQ(scream->SkillActiveHp(), 216);
    const Ref<Unit> near = SkillScene::Enemy("C0003", Ahead(4));
    const Ref<Unit> far = SkillScene::Enemy("C0003", Ahead(6));
    const Ref<Unit> wall = SkillScene::Enemy("C2001", Ahead(-3));
    const Ref<Unit> ally = SkillScene::Ally("C0003", Ahead(-2));
    const auto hitTo = [&](int hp) {
        jack->Attacked(AttackInfo(FieldType::NORTH, "C0003", jack->nowHp - hp, DamageType::Melee, false, {}));
    };

    hitTo(217);
    scene.stage.Run(0.5);
    EXPECT_FALSE(scream->IsActived());
    EXPECT_EQ(SkillScene::StateOf(near), EUnitState::Normal);

    hitTo(216);
    EXPECT_TRUE(scream->IsActived());
    EXPECT_TRUE(jack->IsChannelingSkill());
    scene.stage.Run(0.25);
    EXPECT_EQ(SkillScene::StateOf(near), EUnitState::Normal) << "still casting";
    const double feared = scene.SecondsUntil([&] { return SkillScene::StateOf(near) == EUnitState::Fear; }, 1);
    EXPECT_LT(feared, 0.15);
    for (const Ref<Unit>& other : {far, wall, ally}) EXPECT_EQ(SkillScene::StateOf(other), EUnitState::Normal);
    scene.stage.Run(1.3);
    EXPECT_EQ(SkillScene::StateOf(near), EUnitState::Fear);
    scene.stage.Run(0.3);
    EXPECT_EQ(SkillScene::StateOf(near), EUnitState::Normal) << "1.5 s and no longer";
    EXPECT_FALSE(jack->IsChannelingSkill());

    hitTo(100);
    scene.stage.Run(1);
    EXPECT_EQ(SkillScene::StateOf(near), EUnitState::Normal) << "once a battle";

    jack->skillEvents.OnSkillUpdateFromBattelPhaseEnd.Raise();
    EXPECT_FALSE(scream->IsActived());
    hitTo(90);
    scene.stage.Run(0.5);
    EXPECT_EQ(SkillScene::StateOf(near), EUnitState::Fear) << "the next battle";
}

// The stun shot

TEST(skills, a_stun_shot_aims_for_a_second_then_hits_for_150_percent_a_tenth_later_and_stuns_for_one_and_a_half) {
    SkillScene scene;
    // 44 damage × 150 % = 66, after 4 attacks.
    const Ref<Unit> deputy = SkillScene::Ally("C0010", kHere);
    const auto shot = SkillOf<Skill_ST_0014>(deputy);
    const Ref<Unit> target = SkillScene::Enemy("C0012", Ahead(6));
    const Ref<Unit> bystander = SkillScene::Enemy("C0012", Ahead(6, 1));
    deputy->SetTarget(target);
    ASSERT_TRUE(SkillScene::ChargeAndAttack(deputy, *shot));
    const double hit = scene.SecondsUntil([&] { return SkillScene::Lost(target) > 0; }, 3);
    // A frame to choose, the aim of 1 s, and the shot's tenth of a second.
    EXPECT_GT(hit, 1.05);
    EXPECT_LT(hit, 1.25);
    EXPECT_EQ(SkillScene::Lost(target), 66);
    EXPECT_EQ(SkillScene::StateOf(target), EUnitState::Stun);
    EXPECT_EQ(SkillScene::Lost(bystander), 0);
    const double stunned = scene.SecondsUntil([&] { return SkillScene::StateOf(target) == EUnitState::Normal; }, 3);
    EXPECT_NEAR(stunned, 1.5, 0.1);
    EXPECT_FALSE(shot->IsUseSkill());
    EXPECT_EQ(shot->CurrentAttackCount(), 0);
}

TEST(skills, a_stun_shot_keeps_its_charge_when_its_target_dies_before_it_is_faced_or_changes_during_the_aim) {
    enum class Mishap { DiesUnfaced, ChangesInAim };
    for (const Mishap mishap : {Mishap::DiesUnfaced, Mishap::ChangesInAim}) {
        SCOPED_TRACE(static_cast<int>(mishap));
        SkillScene scene;
        const bool unfaced = mishap == Mishap::DiesUnfaced;
        const Ref<Unit> deputy =
            SkillScene::Spawn("C0010", FieldType::SOUTH, kHere, FromEuler(Vec3{0, unfaced ? 90.0f : 0.0f, 0}));
        const auto shot = SkillOf<Skill_ST_0014>(deputy);
        const Ref<Unit> target = SkillScene::Enemy("C0012", Ahead(6));
        const Ref<Unit> other = SkillScene::Enemy("C0012", Ahead(4));
        deputy->SetTarget(target);
        ASSERT_TRUE(SkillScene::ChargeAndAttack(deputy, *shot));
        scene.stage.Run(0.5);
        EXPECT_EQ(deputy->IsChannelingSkill(), !unfaced) << "aiming only once it faces the target";
        if (unfaced) {
            target->Attacked(AttackInfo(FieldType::SOUTH, "C0001", 10000, DamageType::Spell, false, {}));
        } else {
            deputy->SetTarget(other);
        }
        scene.stage.Run(0.1);
        EXPECT_FALSE(shot->IsUseSkill());
        scene.stage.Run(1.5);
        EXPECT_FALSE(deputy->IsChannelingSkill());
        EXPECT_EQ(SkillScene::Lost(other), 0);
        if (!unfaced) EXPECT_EQ(SkillScene::Lost(target), 0);
        EXPECT_EQ(shot->CurrentAttackCount(), 4) << "the charge is kept";
    }
}

// Frostbite

TEST(skills, every_hit_of_the_imp_frostbites_its_current_target_for_a_second_and_a_half) {
    SkillScene scene;
    scene.game->UnlockUnitBattleAI();
    const Ref<Unit> imp = SkillScene::Ally("C0014", kHere);
    const Ref<Unit> enemy = SkillScene::Enemy("C0012", Ahead(2));
    const auto frosted = [](const Ref<Unit>& unit) {
        return unit->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Frostbite);
    };
    ASSERT_GT(scene.SecondsUntil([&] { return SkillScene::Lost(enemy) > 0; }, 6), 0);
    EXPECT_TRUE(imp->Target() == enemy);
    ASSERT_GT(scene.SecondsUntil([&] { return frosted(enemy); }, 0.2), 0) << "a frame after the hit";
    EXPECT_FALSE(frosted(imp));

    // The target of the moment, which need not be the unit that was hit, gets it; 20 % for 1.5 s.
    scene.game->LockUnitBattleAI();
    scene.stage.Run(2);
    ASSERT_FALSE(frosted(enemy));
    const Ref<Unit> other = SkillScene::Enemy("C0012", Ahead(2, 2));
    imp->SetTarget(other);
    imp->skillEvents.OnUseSkillAtGiveDamage.Raise();
    EXPECT_FALSE(frosted(other));
    scene.stage.Frame();
    EXPECT_TRUE(frosted(other));
    EXPECT_FALSE(frosted(enemy));
    EXPECT_FLOAT_EQ(SkillOf<Skill_ST_0015>(imp)->slowRate, 0.2f);
    const double lasted = scene.SecondsUntil([&] { return !frosted(other); }, 3);
    EXPECT_NEAR(lasted, 1.5, 0.1);
}

// The spell delivery

TEST(skills, placing_the_owl_with_a_full_hand_queues_a_frog_hex_of_its_level_as_the_next_card) {
    SkillScene scene;
    const Ref<Object> me = scene.stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
    Replication::Spawn(me);
    scene.stage.Frame();
    const Ref<Player> player = me->FindComponent<Player>();
    player->playerType = EPlayerType::Player;
    player->fieldType = FieldType::SOUTH;
    MatchWorld::GiveDeck(*scene.south, {{"C0017", 30, 1}});
    const auto deck = scene.south->Deck();
    deck->InitHandCard();
    scene.south->SetHaveCost(40);
    scene.notifier->ChangeNextState(EStateType::Allocateable);
    scene.stage.TakeProblems();
    ASSERT_EQ(deck->HandCardsCount(), DeckBase::kHandSize);

    player->CmdAllocateCharacter(EPositionState::Standby, "C0017", Vec3{-3, 0, 17}, Quat{kNoRotation}, 0);
    ASSERT_EQ(Unit::GetAllCharacters().size(), 1u);
    // The used slot takes the queued card at once, as the next card drawn.
    EXPECT_EQ(deck->PeekHandCard(0).cardKey, "S0006");
    EXPECT_EQ(deck->PeekHandCard(0).level, 1);
    EXPECT_EQ(deck->NextCardsCount(), 0);
    EXPECT_EQ(deck->DeckCardsCount(), 25) << "the deck gave nothing for the slot";
    scene.stage.TakeProblems();
}

// The level-up preview of a skill whose Data8 is one of its numbers

TEST(skills, a_level_up_preview_reports_a_missing_card_of_data8_only_when_its_text_shows_the_cards_values) {
    SkillScene scene;
    SkillData current;
    current.skillKey = "ST_0010";
    current.skillLevel = 1;
    current.data8 = "20";
    SkillData next = current;
    next.skillLevel = 3;
    next.data8 = "23";
    struct Case {
        const char* text;
        const char* shown;
        size_t problems;
    };
    const Case cases[] = {
        {"At least [data8].", "At least 20<color=#FFF800>(▲23)</color>.", 0},
        {"[unit_hp] health.", "[unit_hp] health.", 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        UICharacterSkillData texts;
        texts.SetData(current, "Name", each.text, 0, true);
        EXPECT_EQ(texts.CreateExplaination(current, next), each.shown);
        EXPECT_EQ(scene.stage.TakeProblems().size(), each.problems);
    }
}

}  // namespace
}  // namespace duelgate::test
