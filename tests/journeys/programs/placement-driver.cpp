// The driven client hosting the real match scene for a south player alone, with the bottom panel, the hand, the
// placement tag and the stone marker over it. The driver's taps and drags then place, lock, move and cast.
#include <map>

#include "HostedField.h"
#include "game/battle/skills/SpellCaster.h"
#include "game/battle/units/FieldArea.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/DeckBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_HandCard.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// The player's seat in a match that is played without the backend: it binds to the south side at once.
constexpr std::string_view kLocalSeat = "AiPlayer";

/// Five cards, so that the first hand holds them all; the rest of the deck comes after the deal.
const std::vector<DeckData> kDeck = {{"C0016", 3, 1}, {"S0001", 2, 1}};
const std::vector<DeckData> kRestOfDeck = {{"C0001", 4, 1}, {"C0003", 3, 1}};

Routine Play(Ref<Component> host) {
    co_await LoadMatch(host, 3);
    UserInfo::Instance().Id = std::string(kLocalSeat);
    co_await HostScene();
    const Ref<GameNetworkManagerBase> net = GameNetworkManagerBase::Instance();
    co_await Until([] { return static_cast<bool>(InputManager::Instance()); });
    co_await Until([] { return static_cast<bool>(UIManagerBase::GetManager<UIManager_InGame>()); });
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();

    for (const std::vector<DeckData>* cards : {&kDeck, &kRestOfDeck}) {
        for (const DeckData& card : *cards) {
            if (card.cardKey[0] == 'C') NetworkSpawner::RegistTemplate(card.cardKey, TemplateType::Ingame_Character);
        }
    }
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    const Ref<NetworkGameTurnNotifier> notifier = GameTurnBase::Notifier();
    notifier->nowTurn = 1;
    notifier->turnType = EStateType::Allocateable;
    south->SetInGamePlayerData(EIngameDeckType::Player,
                               IngameUserInfoData(std::string(kLocalSeat), "Mira", "C0001", 0, 0, 0), kDeck, {});
    const Ref<Object> seat = Build("Seat: {components: {NetObject: {}, Player: {}}}");
    seat->FindComponent<Player>()->id = std::string(kLocalSeat);
    net->SetPlayerObject(net->Connections().front(), seat);
    co_await Until([] {
        return PlayerInfo::GetMyFieldType() == FieldType::SOUTH && GameManagerBase::Instance() &&
               GameManagerBase::Instance()->GetPlayer(FieldType::SOUTH);
    });
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    root->allcateHelper->Init();
    root->spellCaster->Init();
    south->SetHaveCost(95);
    south->ServerChangeMaxAllocateUnitCount(3);
    NetworkSpawner::RegistTemplate("S0001", TemplateType::Ingame_Etc);
    south->Deck()->InitHandCard();
    for (const DeckData& card : kRestOfDeck) {
        for (int i = 0; i < card.cardCount; ++i) south->Deck()->AddCardToDeck(card.cardKey, card.level);
    }
    co_await Seconds(1);
    // The driver finds a card by its key: each view of the dealt hand is named after its card, "HandC0016_2" for the
    // second of a key.
    std::map<std::string, int> seen;
    for (const Ref<InGameUI_HandCard>& card : ui->BottomUI()->CardDeckUi()->HandCardList()) {
        const std::string& key = card->handCardData.cardKey;
        card->GetObject()->SetName(Format("Hand{0}_{1}", key, ++seen[key]));
    }

    // The phase's opening, as the turn's client calls show it: the standby view, the grid, the banner gone.
    CameraScroll::Instance()->ShowStandbyPhaseView(0);
    FieldArea::SetActiveGrid(true);
    ui->TurnChangeIntro()->Close();
    ui->BottomUI()->Open(true);
    ui->ResourceInfoUI()->UpdateCost(south->HaveCost(), 0, false);
    ui->ResourceInfoUI()->UpdateUnitCount(0, south->MaxAllocateUnitCount.Get());
    ui->ResourceInfoUI()->UpdateRemainCardCount(south->Deck()->DeckCardsCount());
    co_await Seconds(1);
    Mark("Standby");

    // The driver plays the standby, up to the complete button; then the battle begins.
    co_await Until([root] { return root->allcateHelper->IsMyAllocateComplete(); });
    co_await Seconds(0.5f);
    root->allcateHelper->CancelAllocate(true, true);
    notifier->turnType = EStateType::Battleable;
    FieldArea::SetActiveGrid(false);
    CameraScroll::Instance()->ShowBattlePhaseView(0.5f);
    root->allcateHelper->SetMyAllocateComplete(false);
    ui->BottomUI()->Open(true);
    co_await Seconds(1);
    Mark("Battle");
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    return duelgate::test::RunOnScene(argc, argv, "PlacementPlay", &duelgate::test::Play);
}
