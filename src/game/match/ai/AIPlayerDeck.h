#pragma once

#include <memory>

#include "game/match/DeckBase.h"
#include "game/match/ai/NormalGameAIDataRecorder.h"

namespace duelgate {

/// The computer opponent's deck and hand, loaded from a recorded player: the recorded deck list is the deck, and the
/// recorded cards that came into the hand are the forced next cards, so the opponent draws what that player drew.
/// Unlike a player's deck it reports nothing to the recorder.
class AIPlayerDeck final : public DeckBase {
public:
    AIPlayerDeck() : DeckBase(FieldType::NONE) {}
    explicit AIPlayerDeck(FieldType ownerFieldType) : DeckBase(ownerFieldType) {}

    EIngameDeckType deckType() const override { return EIngameDeckType::AIPlayer; }

    /// Server: refills a used slot. A reroll marker at the head of the forced cards deals the whole hand again.
    void UseCard(int handIdx, bool isDiscard) override;

    /// A reroll marker that heads the forced cards is dropped, and the next card is drawn.
    HandCardData DrawCard(const std::string& prevKey, bool isDiscard) override;

    void SetAIData(const std::shared_ptr<NormalGameAIDataRecorder::PlayerData>& aiData);
    void SetAIData(const std::shared_ptr<NormalGameAIDataRecorder>& recorder);

    /// Keeps the recorded data that the side's set-up loaded into the deck.
    void SetPlayerData(std::shared_ptr<NormalGameAIDataRecorder::PlayerData> data) { playerData = std::move(data); }

    const std::shared_ptr<NormalGameAIDataRecorder>& Recorder() const { return recorder; }
    const std::shared_ptr<NormalGameAIDataRecorder::PlayerData>& GetPlayerData() const { return playerData; }

private:
    void Load(const NormalGameAIDataRecorder::PlayerData& aiData);
    bool DropLeadingResets();

    std::shared_ptr<NormalGameAIDataRecorder> recorder;
    std::shared_ptr<NormalGameAIDataRecorder::PlayerData> playerData;
};

}  // namespace duelgate
