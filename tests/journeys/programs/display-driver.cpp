// The driven client hosting a small battle with the match display over it, which it takes through the phases that the
// display shows: the banners, the floating numbers, the notices, the monster round and the surrender flags.
#include "HostedField.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_NexusHpBar.h"
#include "game/ui/match/InGameUI_SurrenderFlag.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"

namespace duelgate::test {
namespace {

// South stands at positive z and North at negative z, three each; SpawnFighters derives the facing
// from the side, so a fighter moved across z = 0 needs its side changed too.
constexpr Fighter kFighters[] = {
    {FieldType::SOUTH, "C0001", {-2, 0, 3}}, {FieldType::SOUTH, "C0003", {2, 0, 3}},
    {FieldType::SOUTH, "C0005", {0, 0, 8}},  {FieldType::NORTH, "C0012", {-2, 0, -3}},
    {FieldType::NORTH, "C0016", {2, 0, -3}}, {FieldType::NORTH, "C0002", {0, 0, -8}},
};

// Sets the turn state and opens each banner by hand, leaving a Mark at each stage for the journey
// to wait on. The pauses after the marks are the time it has to look, so shortening them can make
// it miss a stage.
Routine Play(Ref<Component> host) {
    co_await HostMatch(host);
    // Read after HostMatch, which is what assigns the map group to the manager.
    const Ref<IngameMapGroup> map = GameManagerBase::Instance()->ingameMapGroup;

    // The host's own client puts up the match display, as in a match.
    co_await Until([] { return static_cast<bool>(UIManagerBase::GetManager<UIManager_InGame>()); });
    // Valid because of the wait above; the display is not there yet when HostMatch returns.
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<NetworkGameTurnNotifier> notifier = MatchNotifier();
    notifier->nowTurn = 4;
    notifier->turnType = EStateType::Allocateable;
    ui->UpdateTurnCount(4);
    ui->SetPlayerNickName(true, "Mira");
    ui->SetPlayerNickName(false, "Oakheart");
    // The sides get different values, 20 for the client's own and 24 for the other, so swapped
    // bars would be visible; the calls below then set 17 and 12.
    for (const bool isMine : {true, false}) ui->NexusHpBar()->SetNexusMapHp(isMine ? 20 : 24, isMine);
    ui->NexusHpBar()->SetNexusHp(17, true);
    ui->NexusHpBar()->SetNexusHp(12, false);
    ui->TopUI()->SurrenderBtn()->GetObject()->SetActive(true);
    ui->TurnChangeIntro()->Open(EStateType::Allocateable, false);
    Mark("Standby");
    // The same intro object shows the next banner, so the first must have ended before it is
    // opened again.
    co_await Until([ui] { return ui->TurnChangeIntro()->IsIntroEnd(); });

    map->GateWayOpen(0.6f);
    notifier->turnType = EStateType::Battleable;
    SpawnFighters(kFighters);
    ui->TurnChangeIntro()->Open(EStateType::Battleable, true);
    Mark("Battle");
    co_await Until([ui] { return ui->TurnChangeIntro()->IsIntroEnd(); });
    // The numbers start after the banner has ended and at separate positions, and the three damage
    // calls differ in their type or flags.
    ui->ShowDamageUI(35, DamageType::Melee, {-2, 2, 0}, false, true);
    ui->ShowDamageUI(60, DamageType::Melee, {2, 2, -1}, true, false);
    ui->ShowDamageUI(48, DamageType::Spell, {0, 2, -6}, false, false);
    ui->ShowHealUI(20, {0, 2, 7});
    ui->ShowTakeCostUI(-30, {-4, 2, 5});
    ui->ShowTakeIncomeUI_OnField(15, {4, 2, 5});
    Mark("Numbers");
    co_await Seconds(2);

    ui->ShowNocardUI(0, 1, 1, 2);
    Mark("Nocard");
    co_await Seconds(3.5f);
    // One less than the 17 set at the start, so the own bar changes once the notice has had its
    // 3.5 seconds.
    ui->NexusHpBar()->SetNexusHp(16, true);

    notifier->turnType = EStateType::MonsterPhase;
    ui->TurnChangeIntro()->Open(EStateType::MonsterPhase, false);
    ui->ShowSpawnBossFx();
    Mark("Monster");
    // Unlike the earlier banners, this one is not awaited through IsIntroEnd; the fixed pause has
    // to cover it and the boss's entry before the bar changes.
    co_await Seconds(4.6f);
    ui->BossHpBar()->SetPerc(0.35f);
    Mark("Share");
    co_await Seconds(1.5f);
    ui->ShowDestroyBossFx(true);
    ui->TopUI()->SurrenderFlag()->OpenSurrenderFlag(false);
    Mark("Surrender");
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    // Play starts when "MatchDisplay" has loaded, on a component of its "Start" object; HostMatch
    // also needs a "Map" object there.
    return duelgate::test::RunOnScene(argc, argv, "MatchDisplay", &duelgate::test::Play);
}
