#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/lobby/data/AchievementQuestData.h"
#include "game/lobby/data/AttendCheckData.h"
#include "game/lobby/data/BoxProductInfo.h"
#include "game/lobby/data/FriendChatDataManager.h"
#include "game/lobby/data/FriendData.h"
#include "game/lobby/data/RankingData.h"
#include "game/lobby/data/TakeRewardData.h"
#include "game/lobby/data/TimeQuestData.h"
#include "game/lobby/data/TrophyData.h"
#include "game/lobby/data/UserClientInfo.h"
#include "game/lobby/data/UserQuest.h"
#include "game/lobby/data/ZirChatDataManager.h"
#include "game/ui/popups/SeasonRewardData.h"
#include "game/ui/shop/CashProductData.h"
#include "game/ui/shop/PackageItemData.h"
#include "platform/object/Component.h"

namespace duelgate {

class CardUpgradeData_New;
class Deck;
class XmlDataDic;

/// What the lobby knows about the player besides `UserInfo`. The backend's replies and pushes fill it, the screens read
/// it, and it goes with the lobby's scene. It announces nothing.
///
/// A shared record is null while there is none, and after `Release`. Screens may keep it, and edit it.
class LobbyDataManager : public Component {
public:
    /// Empty outside the lobby.
    static Ref<LobbyDataManager> Instance();

    /// Loads the signed-in player's conversations and inbox.
    void Initialize();

    /// Saves the local stores and lets go of the tables, as the player leaves the lobby.
    void Release();

    // The local stores. The lobby's interface manager loads the badges itself.

    FriendChatDataManager& MyFriendChatDataMg() { return myFriendChatDataMg; }
    ZirChatDataManager& ZirChatDataMg() { return zirChatDataMg; }
    UserClientInfo& UserClientInfos() { return userClientInfos; }

    // Friends.

    void SetRequestedFriendData(const std::vector<FriendData::S2CData>& requests);
    void RemoveRequestedFriendData(std::string_view userId);
    void SetFriendData(const std::vector<FriendData::S2CData>& friends);
    bool IsStillFriend(std::string_view userId) const;

    // The main cards of friends, and of whoever else was asked about. Both setters keep the other players'.
    void SetMainCardList(const std::vector<FriendData::S2CData>& users);
    void SetMainCardList(std::string userId, std::string cardKey);
    const OrderedMap<std::string, std::string>& FriendMainCardList() const { return friendMainCardList; }

    /// An unknown player is an error, and gives the empty text.
    std::string GetMainCard(std::string_view userId) const;

    std::vector<RequestedFriendData> requestedDatas;
    std::vector<std::shared_ptr<FriendData>> friendListDatas;

    void SetProhibitedWord(std::string pattern) { prohibitedWord = std::move(pattern); }

    /// The pattern of the words that are masked in chat.
    std::string prohibitedWord;

    // Quests and attendance.

    void SetEndDate(DateTime nextRefresh);
    DateTime QuestNextRefreshTime() const { return m_QuestNextRefreshTime; }

    /// Without data there are no growth quests left.
    void SetAchievementData(const std::optional<AchievementQuestData>& data);
    std::shared_ptr<AchievementQuestData> GetAchievementQuestData() const { return achievementQuestData; }

    void SetTimeQuestData(const TimeQuestData& data);
    std::shared_ptr<TimeQuestData> GetTimeQuestData() const { return m_TimeQuestData; }

    /// Without days the old calendar stays.
    void SetAttendCheckData(const std::optional<AttendCheckData>& data);
    std::shared_ptr<AttendCheckData> GetAttendCheckData() const { return m_AttendCheckData; }

    /// Without rewards the old ones stay.
    void SetAttendCheckRewardData(std::vector<AttendCheckRewardData> rewards);
    std::optional<AttendCheckRewardData> GetAttendRewardData(int day) const;

    void SetDailyQuestFinishCount(int count) { questCompleteCount = count; }

    UserQuest myQuest;
    int questCompleteCount = 0;  ///< The daily quests that were claimed today.

    // Cards.

    bool isBugCard(std::string_view cardNo) const;
    bool isBugDeck(const Deck& deck) const;
    std::shared_ptr<const CardUpgradeData_New> GetCardUpgradeData() const { return cardUpgradeData_New; }

    /// The cards that cannot be played for the time being.
    std::vector<std::string> bugCards;

    // Trophies.

    void SetSlotTrophyData(std::string itemNo, std::string guid, ESlotTrophyType slotType, ETrophyStatus status,
                           DateTime coolTimeStart);
    void DeleteSlotTrophyData() { slotTrophyData.reset(); }
    std::shared_ptr<SlotTrophyData> GetSlotTrophyData() const { return slotTrophyData; }

    void SetNewTrophyData(std::string itemNo, std::string guid, DateTime expireTime, ENewTrophyType newTrophyType);
    void DeleteNewTrophyData() { newTrophyData.reset(); }
    std::shared_ptr<NewTrophyData> GetNewTrophyData() const { return newTrophyData; }

    // A trophy's cool time in hours, its price in gems and the number of its name's text.
    std::optional<float> TryGetTrophyCoolTime(std::string_view trophyId) const;
    std::optional<int> TryGetTrophyOpenCost(std::string_view trophyId) const;
    std::optional<std::string> TryGetTrophyName(std::string_view trophyId) const;
    void AddTrophyOpenInfoData(std::string trophyId, float hours, int cost, std::string textNo);

    /// What each trophy holds at each tier, by a "TrophyID" such as "TRO_0003_13".
    std::shared_ptr<const XmlDataDic> TrophyDataDic() const { return trophyDataDic; }

    bool isOpeningNormalTrophy = false;  ///< A trophy is being opened, and its reward screen is due.
    bool isCreateSlotTrophyUI = false;   ///< The slot has another trophy than its tile last showed.
    bool isOpeningChancePopUp = false;   ///< A new trophy waits in the chance pop-up.
    bool isTrophyOpened = false;         ///< The last request to open one succeeded.
    std::string openTrophyItemCode;      ///< The trophy that the player opened at once from the slot.

    // The shop.

    void SetShopPackageData(std::string itemNo, std::string guid, std::string expiredTime, std::string priceText,
                            int discount, std::vector<CS_Reward::RewardData> rewards);
    void DeleteShopPackageData() { shopPackageData.reset(); }
    std::shared_ptr<PackageItemData> ShopPackageData() const { return shopPackageData; }
    bool hasPackageItem() const { return shopPackageData && !shopPackageData->guid.empty(); }

    /// Without a list the old one stays.
    void SetCashProductInfoData(std::optional<std::vector<CashProductData>> products);
    const std::vector<CashProductData>& CashProductInfoDatas() const { return cashProductDatas; }

    BoxProductInfo boxProductInfo;

    void SetNextTodayItemUpdateTime(std::string dateText) { nextTodayItemUpdateTime = std::move(dateText); }
    const std::string& NextTodayItemUpdateTime() const { return nextTodayItemUpdateTime; }

    /// When the products of the day change, in `TimeManager::DateFormat`.
    std::string nextTodayItemUpdateTime;

    // The season.

    /// Unless it has both, nothing changes.
    void SetSeasonData(const std::optional<CurrentSeasonInfo>& info,
                       const std::optional<std::vector<SeasonRewardData>>& rewards);
    const std::optional<CurrentSeasonInfo>& CurrentSeasonInfoData() const { return currentSeasonInfoData; }

    /// From the worst band to the best.
    const std::vector<SeasonRewardData>& SeasonRewardDatas() const { return seasonRewardDatas; }
    std::optional<SeasonRewardData> GetSeasonRewardData(int score, int rank) const;

    /// Champions are rewarded by their place, everybody else by their score.
    static bool IsObtainableReward(const SeasonRewardData& row, int score, int rank);

    /// The reward that the player has earned and not yet taken. Setting none changes nothing.
    void SetMySeasonRewardData(std::optional<SeasonRewardData> reward);
    void RemoveSeasonRewardData() { mySeasonRewardData.reset(); }
    const std::optional<SeasonRewardData>& MySeasonRewardData() const { return mySeasonRewardData; }

    bool isChangeRank = false;  ///< The player's tier has changed, and its animation is due.

    // Zir's rewards.

    void SetZirRewardData(std::vector<CS_Reward::RewardData> rewards) { zirRewardDatas = std::move(rewards); }
    void RemoveRewardData(const CS_Reward::RewardData& reward);
    const std::vector<CS_Reward::RewardData>& ZirRewardDatas() const { return zirRewardDatas; }
    int ZirRewardDataCount() const { return static_cast<int>(zirRewardDatas.size()); }

    // The rewards that wait for the reward screen. Any thread may call these three.
    void EnqueueZirRewardWaitQueue(TakeRewardData reward);
    std::optional<TakeRewardData> DequeueZirRewardWaitQueue();
    bool ZirRewardWaitQueueIsEmpty() const {
        const std::lock_guard lock(waitQueueMutex);
        return zirRewardWaitQueue.empty();
    }
    int ZirRewardWaitCount() const;

    void SetZirBuffRemainCount(int count) { zirBuffRemainCount = count; }
    int zirBuffRemainCount = 0;

protected:
    void OnWake() override;

private:
    struct TrophyOpenInfo {
        float coolTimeHours;
        int openCost;
        std::string nameTextNo;
    };

    static inline Ref<LobbyDataManager> instance;

    FriendChatDataManager myFriendChatDataMg;
    ZirChatDataManager zirChatDataMg;
    UserClientInfo userClientInfos;

    OrderedMap<std::string, std::string> friendMainCardList;

    DateTime m_QuestNextRefreshTime;
    std::shared_ptr<AchievementQuestData> achievementQuestData = std::make_shared<AchievementQuestData>();
    std::shared_ptr<TimeQuestData> m_TimeQuestData = std::make_shared<TimeQuestData>();
    std::shared_ptr<AttendCheckData> m_AttendCheckData = std::make_shared<AttendCheckData>();
    std::vector<AttendCheckRewardData> m_AttendCheckRewardData;

    std::shared_ptr<const CardUpgradeData_New> cardUpgradeData_New;

    std::shared_ptr<SlotTrophyData> slotTrophyData;
    std::shared_ptr<NewTrophyData> newTrophyData;
    std::shared_ptr<const XmlDataDic> trophyDataDic;
    OrderedMap<std::string, TrophyOpenInfo> trophyOpenInfos;

    std::shared_ptr<PackageItemData> shopPackageData;
    std::vector<CashProductData> cashProductDatas;

    std::optional<CurrentSeasonInfo> currentSeasonInfoData;
    std::vector<SeasonRewardData> seasonRewardDatas;
    std::optional<SeasonRewardData> mySeasonRewardData;

    std::vector<CS_Reward::RewardData> zirRewardDatas;
    mutable std::mutex waitQueueMutex;
    std::deque<TakeRewardData> zirRewardWaitQueue;
};

}  // namespace duelgate
