#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/object/Ref.h"

// What the trophy pop-ups share: the lobby screen that they act on, its toasts and question, the reward screen, and
// the tutorial's steps that the trophies take part in.

namespace duelgate {

class UIManager_MainLobby;

/// The lobby's tutorial flags at which the trophy guides run.
inline constexpr int kTutorialFlagFirstTrophy = 2;
inline constexpr int kTutorialFlagCompleted = 100;
inline constexpr int kTutorialFlagNormalTrophy = 101;
inline constexpr int kTutorialFlagChanceTrophy = 110;

/// Empty outside the lobby.
Ref<UIManager_MainLobby> TrophyLobby();

/// A toast of the overlay canvas for a second.
void ShowTrophyToast(std::string_view textNo);

/// The text with its "[data1]" and "[data2]" filled in.
std::string TrophyText(std::string_view textNo, const std::string& first, const std::string& second);

bool IsChancePopUpShown();

/// Asks the lobby's question pop-up this text under that title, and does `onYes` on a yes.
void AskInTrophyLobby(std::string_view titleNo, std::string_view textNo, std::function<void()> onYes);

/// Opens the reward screen on the trophy's opening, which the reply has already given it.
void ShowTrophyReward(const std::string& itemCode);

}  // namespace duelgate
