#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "devserver/Accounts.h"
#include "devserver/Commands.h"

namespace duelgate::devserver {

/// The kinds of inbox notice that hold what the store sold: bought gems and a limited package.
inline constexpr int kShopCashNotice = 3;
inline constexpr int kLimitedPackageNotice = 4;

/// Takes the player's notice of the call's "guid", of one of those kinds and not lapsed, out of the inbox, and
/// answers its reward type and contents; nothing when there is none, as after a first claim.
std::optional<std::pair<int, std::string>> TakeNotice(CommandCall& call, const Account& account,
                                                      std::initializer_list<int> kinds);

/// Gold and gems of a reward go to the account at once.
Account GrantNoticeReward(CommandCall& call, Account account, int type, const std::string& contents);

}  // namespace duelgate::devserver
