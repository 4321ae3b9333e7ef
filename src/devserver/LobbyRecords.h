#pragma once

#include <string_view>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/Trophies.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

class Backend;

/// A player's `UserInfoData`. Another player's record gives out nothing private: no balances, no deck slot.
Json UserInfoRecord(Backend& backend, const Account& account, bool isOwn);

/// Every card as `InventoryCardData`, unowned ones with 0 copies.
Json InventoryRecords(Backend& backend, const Account& account);

/// The deck's cards as `DeckData`.
Json DeckRecords(Backend& backend, const Account& account, int deckIndex);

/// Every emoticon as the client's emoticon inventory has it, owned or not.
Json EmoticonInventoryRecords(const Rules& rules, const std::set<std::string>& owned);

/// Cards or pieces as a reward's list has them, each count under `countKey`; none of them converted to gold.
Json CardRecords(const std::vector<Loot::Cards>& list, std::string_view countKey);

/// What an opening gave, as `OpenTrophyOrBoxResponse` has it, without a slot trophy.
Json LootRecord(const Loot& loot);

/// The server's copy of what a reward changed: the emoticons, every card, the gems and the gold.
Json UpdatedObjectRecord(Backend& backend, const Account& account);

/// The emoticon slots, slot 0 first; an empty slot is an empty text. A player starts with the starters' slots.
Json EmoticonSlotRecords(Backend& backend, const Account& account);

}  // namespace duelgate::devserver
