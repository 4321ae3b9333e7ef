#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/BaseSingleton.h"
#include "game/core/ObjectDictionary.h"
#include "game/lobby/data/Deck.h"
#include "game/lobby/data/EventInventory.h"
#include "game/lobby/data/IUserID.h"
#include "game/lobby/data/Inventory.h"
#include "game/lobby/data/NoticeData.h"
#include "game/lobby/data/UserAdventureProgressData.h"
#include "game/lobby/data/UserInfoData.h"
#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "game/match/net/EInGameStart.h"
#include "game/net/EAccountType.h"
#include "game/ui/deck/EmoticonInventory.h"

namespace duelgate {

/// The player who is signed in. It outlives every scene and a restart; the next sign-in overwrites it.
///
/// A change of gold or gems is announced on the bus's `UI` channel, and stays pending until the money display has shown
/// it: the display starts from the amount "before apply" and applies the change part by part as its effect runs.
class UserInfo : public BaseSingleton<UserInfo>, public IUserID {
public:
    using AdvProgressDatas = OrderedMap<std::string, std::vector<UserAdventureProgressData>>;

    /// Also makes the deck that player's.
    void SetUserID(std::string id) override;
    std::string GetUserID() const override { return Id; }

    /// The player's id at the social service; empty for the other kinds of account.
    std::string SocialId() const;

    /// The next match is the tutorial's.
    bool isIngameTutorial() const { return tutorialFlag == kIngameTutorialFlag; }
    bool isCompletedAllTutorial() const { return tutorialFlag > kLastTutorialFlag; }
    bool isCompletedBonusTutorial() const { return tutorialFlag > kLastBonusTutorialFlag; }

    // The backend's record. Until it has arrived, the getters below give 0 or the empty text and the setters do
    // nothing.

    const std::shared_ptr<UserInfoData>& GetUserInfoData() const { return userInfoData; }

    /// Announces both amounts, and leaves the pending changes as they are.
    void SetUserInfoData(UserInfoData record);

    int GetMagicInk() const { return userInfoData ? userInfoData->MagicInk : 0; }
    int GetCash() const { return userInfoData ? userInfoData->Cash : 0; }
    void SetMagicInk(int amount);
    void SetCash(int amount);

    int magicInkBeforeApply() const;
    int cashBeforeApply() const;

    // Each takes a part that has been shown off the pending change, unless it is 0 or more than is pending.
    bool ApplyAmountOfChangeMagicInk(int part);
    bool ApplyAmountOfChangeCash(int part);

    std::string MainCardNo() const { return userInfoData ? userInfoData->mainCardNo : ""; }
    void SetMainCardNo(std::string cardNo);
    int CurrentDeckIndex() const { return userInfoData ? userInfoData->CurrentDeckIndex : 0; }
    void SetCurrentCardDeck(int index);

    // The deck.

    /// Every card enters at level 1: the inventory has the real levels.
    void SetDeck(const std::vector<DeckData>& entries);
    Deck& GetCurrentDeck() { return deck; }
    bool HasCardOnCurrentDeck(std::string_view cardKey) const { return deck.HasCard(cardKey); }
    void InitCardDeck() { deck.Clear(); }

    // Adventures.

    void SetAllAdvProgressData(AdvProgressDatas progress) { allAdvProgressDatas = std::move(progress); }

    /// Null for an adventure without progress.
    const std::vector<UserAdventureProgressData>* GetAdvProgressDatas(std::string_view adventureNo) const {
        return allAdvProgressDatas.Find(adventureNo);
    }

    // The backend's notices, which wait here while the player is not in the lobby.

    void AddNoticeData(NoticeData notice);
    void AddNoticeData(std::string content, float seconds) { AddNoticeData({std::move(content), seconds}); }

    /// Takes the oldest.
    std::optional<NoticeData> TryGetNoticeData();
    int NoticeDataCount() const { return static_cast<int>(noticeDatas.size()); }
    const std::deque<NoticeData>& NoticeDatas() const { return noticeDatas; }

    /// Empty before a log-in.
    std::string Id;
    std::string guid;
    EAccountType accountType{};
    bool isGuest = false;
    bool isSearchable = false;      ///< Others can find the player by nickname.
    bool socialRewardFlag = false;  ///< The reward for linking the account was received.

    int tutorialFlag = 0;
    int subTutorialFlag = 0;

    EGameResult lastGameResult{};
    EMatchType lastMatchType{};
    EInGameStart inGameStartType{};

    /// What a request or a scene leaves for a later one. Each start of the lobby empties it.
    ObjectDictionary dataDic;

    // The next change is to be shown with the money effect.
    bool UseGoldUfx = false;
    bool UseCashUfx = false;

    // The changes that have not been shown yet.
    int amountOfChangeMagicInk = 0;
    int amountOfChangeCash = 0;

    Inventory inventory;
    EmoticonInventory emoticonInventory;
    EventInventory myEvents;

private:
    static constexpr int kIngameTutorialFlag = 1;
    static constexpr int kLastTutorialFlag = 99;
    static constexpr int kLastBonusTutorialFlag = 110;

    // The message for a change, which uses the effect flag up.
    std::string TakeGoldMessage();
    std::string TakeCashMessage();

    std::shared_ptr<UserInfoData> userInfoData;
    Deck deck;
    AdvProgressDatas allAdvProgressDatas;
    std::deque<NoticeData> noticeDatas;
};

}  // namespace duelgate
