#pragma once

#include "game/match/DeckBase.h"

namespace duelgate {

/// The tester's deck in the motion-test scene: five empty hand slots that the card picker fills, and nothing is ever
/// used up, put back or dealt from it.
class MotionTestDeck final : public DeckBase {
public:
    explicit MotionTestDeck(FieldType ownerFieldType) : DeckBase(ownerFieldType) {}

    EIngameDeckType deckType() const override { return EIngameDeckType::MotionTest; }
    void AddCardToDeck(const std::string& /*key*/, int /*level*/) override {}

    /// A placed card stays in its slot.
    void UseCard(int /*handIdx*/, bool /*isDiscard*/) override {}
    void NotifyHandCards() override {}
    void ResetHandCards() override {}

    /// An empty slot of cost 1.
    HandCardData DrawCard(const std::string& /*prevKey*/, bool /*isDiscard*/) override {
        return HandCardData(std::string(HandCardData::kNone), 1, 1, ECardClass::ECardClass_Normal);
    }
};

}  // namespace duelgate
