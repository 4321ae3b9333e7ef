/*
 * Turns a recorded player's data into a deck and a queue of forced next cards, then serves the
 * hand from that queue. Both SetAIData overloads end in Load, which fills the deck and the queue;
 * UseCard and DrawCard later take from it. Reset markers in the queue are never dealt as cards:
 * DropLeadingResets removes them before a draw.
 */
#include "game/match/ai/AIPlayerDeck.h"

#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

constexpr std::string_view kClass = "AIPlayerDeck";

}  // namespace

void AIPlayerDeck::SetAIData(const std::shared_ptr<NormalGameAIDataRecorder::PlayerData>& aiData) {
    if (!aiData) {
        Log::Error("{0} : {1}, PlayerData is null reference.", kClass, "SetAIData");
        return;
    }
    playerData = aiData;
    Load(*aiData);
}

void AIPlayerDeck::SetAIData(const std::shared_ptr<NormalGameAIDataRecorder>& newRecorder) {
    recorder = newRecorder;
    NormalGameAIDataRecorder::PlayerData* data = recorder ? recorder->TryGetPlayerData(ownerFieldType) : nullptr;
    if (!data) {
        Log::Error("{0} : {1}, PlayerData is not found.", kClass, "SetAIData");
        return;
    }
    // A copy, so the deck's data stays apart from the recorder's and does not depend on its
    // lifetime.
    playerData = std::make_shared<NormalGameAIDataRecorder::PlayerData>(*data);
    Load(*playerData);
}

void AIPlayerDeck::Load(const NormalGameAIDataRecorder::PlayerData& aiData) {
    InitDeck(aiData.datas);
    for (const NormalGameAIDataRecorder::AIHandCardData& entry : aiData.handCardDatas) {
        int level = 1;
        // Looked up after InitDeck, because the level comes from the deck just loaded; a key that
        // is not found counts as level 1.
        if (!TryGetCardLevelByCardKey(entry.cardKey, level)) level = 1;
        AddNextCard(DeckInCardData(entry.cardKey, level), false);
    }
}

bool AIPlayerDeck::DropLeadingResets() {
    bool dropped = false;
    // Several markers in a row count as one reroll: reset, reset, card leaves the card at the
    // front and answers true.
    while (!nextCards.empty() && nextCards.front().cardKey == HandCardData::kReset) {
        nextCards.pop_front();
        dropped = true;
    }
    return dropped;
}

HandCardData AIPlayerDeck::DrawCard(const std::string& prevKey, bool isDiscard) {
    DropLeadingResets();
    return DeckBase::DrawCard(prevKey, isDiscard);
}

void AIPlayerDeck::UseCard(int handIdx, bool /*isDiscard*/) {
    if (handIdx < 0 || handIdx >= kHandSize) {
        Log::Error("{0} : {1}, handIdx({2}) out idx", kClass, "UseCard", handIdx);
        return;
    }
    // The recorded player rerolled here: the whole hand is dealt again, which sends all five slots.
    if (DropLeadingResets()) {
        InitHandCard();
        return;
    }
    handCard[handIdx] = DrawCard("", false);
    Ref<Player> player;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    // The slot is already refilled here, so a missing player only skips the message.
    if (root && root->TryGetPlayer(ownerFieldType, player) && player) {
        player->CallRpcSetHandCard(handIdx, handCard[handIdx]);
    }
}

}  // namespace duelgate
