/*
 * Guards access to a card's shared data, keeps a per-run registry of cards, and picks upgrade
 * counts and prices by card class.
 */
#include "game/core/Card.h"

#include <array>

#include "game/lobby/data/UserInfo.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"

namespace duelgate {
namespace {

int ValueOfClass(const std::array<int, 4>& values, ECardClass cardClass, std::string_view caller) {
    const int index = static_cast<int>(cardClass);
    // A class outside the four is logged under the caller's name and then gets the first value, so
    // a price lookup with index 4 yields `Price_Normal`.
    if (!Lists::HasIndex(values, index)) Log::Error("{0}, CardClass({1}) is not implemented.", caller, cardClass);
    return Lists::ValueOr(values, index, values.front());
}

}  // namespace

CardData& Card::commonData() const {
    // Callers get a reference and need no null check; `Weight` throws too when the card has no
    // data.
    if (!cardData) throw CardDataNullException();
    return *cardData;
}

int Card::Weight() const {
    return Lists::ValueOr(std::array{1, 2, 3, 4}, static_cast<int>(commonData().cardClass));
}

CardListener& CardListener::GetInst() {
    static PerRun<CardListener> instance;
    // Filled on access, since each run starts with a new instance whose pointer is unset.
    if (!instance->userInfoScrip) instance->userInfoScrip = &UserInfo::Instance();
    return *instance;
}

bool CardListener::InserListener(std::shared_ptr<Card> card) {
    return Lists::AddUnique(list, std::move(card));
}

bool CardListener::RemoveListener(const std::shared_ptr<Card>& card) {
    return Lists::Remove(list, card);
}

int CardUpgradeData::GetCount(ECardClass cardClass) const {
    return ValueOfClass({CardCount_Normal, CardCount_Rare, CardCount_Hero, CardCount_Legend}, cardClass, Here());
}

int CardUpgradeData::GetPrice(ECardClass cardClass) const {
    return ValueOfClass({Price_Normal, Price_Rare, Price_Hero, Price_Legend}, cardClass, Here());
}

}  // namespace duelgate
