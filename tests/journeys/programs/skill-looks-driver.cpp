// The driven client hosting still units on the battlefield, to look at what skills do: a row under each status effect,
// a row under each crowd control and shield, and then each family of skill effects, one family at a time. Each scene
// holds for a few seconds behind a marker that names it, and the scenes come round again until the client ends.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HostedField.h"
#include "game/battle/skills/StraightRangeAttackData.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_FlamePath.h"
#include "game/fx/Fx_Orb.h"
#include "game/fx/Fx_Target.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// How long each scene holds.
constexpr float kHoldSeconds = 3;

/// The model that wears every state, so that only the state differs.
constexpr const char* kWearer = "C0003";

struct Status {
    const char* name;
    EUnitStatusEffectState state;
};

constexpr Status kStatuses[] = {
    {"haste", EUnitStatusEffectState::Haste},
    {"haste-alone", EUnitStatusEffectState::NoEnemyHaste},
    {"slow", EUnitStatusEffectState::Slow},
    {"weakness", EUnitStatusEffectState::Weakness},
    {"strengthen", EUnitStatusEffectState::Strengthen | EUnitStatusEffectState::Aura},
    {"painful", EUnitStatusEffectState::Painful},
    {"frostbite", EUnitStatusEffectState::Frostbite},
    {"immortal", EUnitStatusEffectState::Immortal},
    {"sign-of-death", EUnitStatusEffectState::SignOfDeath},
    {"cc-immune", EUnitStatusEffectState::CCImmune},
};

struct Control {
    const char* name;
    EUnitState state;
};

constexpr Control kControls[] = {
    {"stun", EUnitState::Stun},        {"fear", EUnitState::Fear},     {"fascinated", EUnitState::Fascinated},
    {"provoked", EUnitState::Provoke}, {"frozen", EUnitState::Frozen},
};

/// The skill effects by family, as their templates group them.
struct Family {
    const char* name;
    std::vector<std::string> keys;
};

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"bonds",
         {"KFX_0001", "KFX_0002", "KFX_0023", "KFX_0024", "KFX_0025", "KFX_0026", "KFX_0027", "KFX_0027_1", "KFX_0028",
          "KFX_0029", "KFX_0036", "KFX_0037"}},
        {"menagerie",
         {"KFX_0014", "KFX_0015", "KFX_0011", "KFX_0004", "KFX_0005", "KFX_0007", "KFX_0008_1", "KFX_0016",
          "KFX_0016_1", "KFX_0017", "KFX_0048", "KFX_0009"}},
        {"reactions", {"CFX_0039", "KFX_0041", "KFX_0043", "KFX_0046", "KFX_0040"}},
        {"skilltypes", {"KFX_0018", "KFX_0047", "KFX_0045"}},
        {"tricksters", {"KFX_0010", "KFX_0013", "KFX_0020", "KFX_0030", "KFX_0031", "KFX_0032"}},
        {"units", {"KFX_0019", "KFX_0034", "KFX_0035", "KFX_0039", "KFX_0042"}},
    };
    return families;
}

/// The place of the `index`th of `count` in rows of three on the south half, the first row nearest the camera.
Vec3 PlaceInRow(size_t index, size_t count) {
    constexpr size_t kColumns = 3;
    constexpr float kSpacing = 2.6f;
    const size_t columns = std::min(count, kColumns);
    const float left = -kSpacing * static_cast<float>(columns - 1) / 2;
    return {left + kSpacing * static_cast<float>(index % kColumns), 0, 5 + 3.4f * static_cast<float>(index / kColumns)};
}

/// Facing the camera, or turned by `yaw`.
Ref<Character> Wearer(Vec3 position, float yaw = 180) {
    return NetworkSpawner::SpawnCharacter(FieldType::SOUTH, kWearer, 1, position, FromEuler({0, yaw, 0}),
                                          EPositionState::Battle);
}

void Retire(std::vector<Ref<Character>>& units) {
    for (const Ref<Character>& unit : units) {
        if (!unit) continue;
        if (unit->unitStateCon) unit->unitStateCon->ClearUnitState();
        unit->DestroySelf();
    }
    units.clear();
}

/// Plays one skill effect at `position`, with a still unit to reach where it travels. Those that stay on play once, the
/// others every time.
void Play(const std::string& key, Vec3 position, const Ref<Unit>& target, bool isFirst,
          std::vector<Ref<FxBase>>& staying) {
    const Ref<FxBase> fx = SpawnMaster::SpawnEffect<FxBase>(key, position, FromEuler({0, 180, 0}));
    if (!fx) return;
    const EFxType type = fx->fxType();
    const bool stays = type == EFxType::SWITCH || type == EFxType::ORB || type == EFxType::FLAME_PATH;
    if (stays && !isFirst) return fx->DestroySelf();
    if (stays) staying.push_back(fx);
    if (const Ref<Fx_Target> travelling = fx.As<Fx_Target>()) travelling->SetFx(target, {});
    if (const Ref<Fx_NonTarget> travelling = fx.As<Fx_NonTarget>()) travelling->SetFx(target->Position(), {});
    if (const Ref<Fx_MirrorShield_Cast> cast = fx.As<Fx_MirrorShield_Cast>()) cast->SetFx(target, {});
    if (const Ref<Fx_StunGun> gun = fx.As<Fx_StunGun>()) gun->SetFx(target);
    if (const Ref<Fx_FlamePath> path = fx.As<Fx_FlamePath>()) {
        StraightRangeAttackData attack;
        attack.range = 4;
        attack.duration = kHoldSeconds;
        path->SetFx(attack);
    }
    fx->On({});
    if (const Ref<Fx_Orb> orbs = fx.As<Fx_Orb>()) {
        orbs->SetFx(FieldType::SOUTH);
        orbs->NumberOfOrbs(3);
    }
}

/// Holds a scene behind its marker, calling `again` every `period` seconds.
Routine Hold(std::string marker, std::function<void()> again = {}, float period = 0.6f) {
    const Ref<Object> shown = Build(marker + ": {position: [0, 0, 8]}");  // On screen, where the driver looks for it.
    for (float held = 0; held < kHoldSeconds; held += period) {
        if (again) again();
        co_await Seconds(period);
    }
    shown->Destroy();
    co_await NextFrame();
}

Routine Looks(Ref<Component> host) {
    co_await HostField(host);
    const Ref<GameManagerBase> game = GameManagerBase::Instance();
    NetworkSpawner::RegistTemplate(kWearer, TemplateType::Ingame_Character);
    game->LockUnitBattleAI();

    while (true) {
        // The status effects, one a unit, once the units stand.
        std::vector<Ref<Character>> units;
        // The haste of a unit alone blows back along its way: this one is turned to the side to show it.
        for (size_t i = 0; i < std::size(kStatuses); ++i) {
            const bool isAlone = kStatuses[i].state == EUnitStatusEffectState::NoEnemyHaste;
            units.push_back(Wearer(PlaceInRow(i, std::size(kStatuses)), isAlone ? 90.0f : 180.0f));
        }
        co_await Seconds(0.5f);
        for (size_t i = 0; i < std::size(kStatuses); ++i) {
            // An aura names its source and reach, and lasts while its source channels.
            const std::string source = Format("{0}|{1}", units[i]->NetId(), 100);
            if (HasAny(kStatuses[i].state, EUnitStatusEffectState::Aura)) units[i]->SetChannelingSkill(true);
            units[i]->unitStateCon->ApplyStatusEffect(kStatuses[i].name, kStatuses[i].state,
                                                      EUnitStatusEffectApplyType::Percent, 60, 0.1f, false, source, "");
        }
        // A unit immune to crowd control flashes when a skill strikes it.
        const Ref<Character> immune = units.back();
        co_await Hold("Statuses", [immune] {
            immune->Attacked(AttackInfo(FieldType::NORTH, "C0001", 1, DamageType::Skill, false, {}));
        });
        Retire(units);

        // The crowd controls, then a shield and a mirror shield.
        const size_t controls = std::size(kControls) + 2;
        for (size_t i = 0; i < controls; ++i) units.push_back(Wearer(PlaceInRow(i, controls)));
        co_await Seconds(0.5f);
        // The charm, the fear and the provocation name the unit that they turn to or from: the charmed and the
        // provoked unit their own, so that they stay where they are, and the frightened one a unit far behind it.
        const Ref<Character> source = Wearer({0, 0, 18});
        for (size_t i = 0; i < std::size(kControls); ++i) {
            const bool flees = kControls[i].state == EUnitState::Fear;
            const std::string from = std::to_string((flees ? source : units[i])->NetId());
            units[i]->unitStateCon->ApplyCrowdControl(kControls[i].state, 60, from);
        }
        units.push_back(source);
        units[controls - 2]->unitStateCon->AddShield(EShieldType::Normal, 500, 60, EApplyRange::NonBuildingUnit, 10);
        units[controls - 1]->unitStateCon->AddShield(EShieldType::Mirror, 500, 60, EApplyRange::NonBuildingUnit, 10);
        co_await Hold("Controls");
        Retire(units);

        // Each family's effects in a row, with a unit behind the row for those that travel.
        for (const Family& family : Families()) {
            const Ref<Character> target = Wearer({0, 0, 16});
            units.push_back(target);
            co_await Seconds(0.5f);
            bool isFirst = true;
            std::vector<Ref<FxBase>> staying;
            co_await Hold(std::string("Family-") + family.name, [&] {
                for (size_t i = 0; i < family.keys.size(); ++i) {
                    Play(family.keys[i], PlaceInRow(i, family.keys.size()), target, isFirst, staying);
                }
                isFirst = false;
            });
            for (const Ref<FxBase>& fx : staying) {
                if (fx) fx->DestroySelf();
            }
            Retire(units);
        }
    }
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    return duelgate::test::RunOnScene(argc, argv, "SkillLooks", &duelgate::test::Looks);
}
