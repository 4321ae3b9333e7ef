/*
 * Holds the lobby's state between the backend's replies and the screens that read it. Waking
 * settles the single instance and fills the upgrade and trophy tables; `Initialize` then loads the
 * chat stores under the user's id, and `Release` saves the local stores before it drops them.
 * Setters treat missing input differently: some keep the old data, while the achievement setter
 * empties its list. Several shared records are overwritten in place, so a screen that kept one
 * sees the new values. Of all this state, only the reward wait queue is guarded by a mutex.
 */
#include "game/lobby/data/LobbyDataManager.h"

#include "game/core/CardUpgradeData_New.h"
#include "game/core/GlobalGameData.h"
#include "game/core/XmlDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Preferences.h"

namespace duelgate {
namespace {

// A champion has at least 3700 points and a place no worse than 100; both limits are inclusive.
constexpr int kChampionMinScore = 3700;
constexpr int kChampionLastPlace = 100;

}  // namespace

REGISTER_COMPONENT(LobbyDataManager);

Ref<LobbyDataManager> LobbyDataManager::Instance() {
    // The search runs again whenever the cached reference is empty, so a manager that appears
    // later is still found.
    if (!instance) instance = Scenes::FindActive<LobbyDataManager>();
    return instance;
}

void LobbyDataManager::OnWake() {
    // A second manager finds the first through `Instance` and destroys its own object before it
    // can replace the shared upgrade data.
    if (Instance().Get() != this) return GetObject()->Destroy();

    cardUpgradeData_New = std::make_shared<CardUpgradeData_New>();
    GlobalGameData::cardUpgradeData = cardUpgradeData_New;

    trophyDataDic = XmlDataManager::LoadXmlData(XmlKeys::TrophyRewardData, XmlDataDic::EType::ASSET_BUNDLE_XML);
    // The arguments are hours, cost and text number. Each wait listed here costs 12 per hour, so 3
    // hours cost 36 and 12 hours cost 144.
    AddTrophyOpenInfoData("TRO_0001", 0, 0, "00477");
    AddTrophyOpenInfoData("TRO_0002", 1, 12, "00478");
    AddTrophyOpenInfoData("TRO_0003", 3, 36, "00479");
    AddTrophyOpenInfoData("TRO_0004", 6, 72, "00480");
    AddTrophyOpenInfoData("TRO_0005", 12, 144, "00481");
    AddTrophyOpenInfoData("TRO_0006", 12, 144, "00482");
}

void LobbyDataManager::Initialize() {
    myFriendChatDataMg.Initialize(UserInfo::Instance().Id);
    zirChatDataMg.Initialize(UserInfo::Instance().Id);
}

void LobbyDataManager::Release() {
    // Each chat store must be saved before it is released, since releasing the friend chats lets
    // go of the files without writing them.
    myFriendChatDataMg.Save();
    myFriendChatDataMg.Release();
    zirChatDataMg.Save();
    zirChatDataMg.Release();
    // Badges are loaded elsewhere and may not be there yet, so they are written back only if they
    // were loaded.
    if (userClientInfos.isLoaded()) {
        userClientInfos.SaveUserClientInfo();
        userClientInfos.UnloadUserClientInfo();
    }
    bugCards.clear();
    boxProductInfo.Release();
    requestedDatas.clear();
    friendMainCardList.Clear();
    cardUpgradeData_New.reset();
    trophyOpenInfos.Clear();
    m_TimeQuestData.reset();
    m_AttendCheckRewardData.clear();
    m_AttendCheckData.reset();
    achievementQuestData.reset();
    shopPackageData.reset();

    // The lock is taken last and held to the end of the function, so it covers just the clearing
    // of the queue, which other threads may be using.
    const std::lock_guard lock(waitQueueMutex);
    zirRewardWaitQueue.clear();
}

void LobbyDataManager::SetRequestedFriendData(const std::vector<FriendData::S2CData>& requests) {
    requestedDatas.clear();
    for (const FriendData::S2CData& request : requests) {
        // Requests with an empty id are skipped, so the list can be shorter than the reply.
        if (!request.id.empty()) requestedDatas.emplace_back(request);
    }
}

void LobbyDataManager::RemoveRequestedFriendData(std::string_view userId) {
    const auto request = std::ranges::find(requestedDatas, userId, &RequestedFriendData::id);
    if (request == requestedDatas.end()) return;
    requestedDatas.erase(request);
    Log::Info("Success remove requested friend data");
}

void LobbyDataManager::SetFriendData(const std::vector<FriendData::S2CData>& friends) {
    // Every call builds new records, so whoever kept an old `FriendData` keeps its old values.
    friendListDatas = Lists::Map(friends, [](const auto& data) { return std::make_shared<FriendData>(data); });
}

bool LobbyDataManager::IsStillFriend(std::string_view userId) const {
    return std::ranges::any_of(friendListDatas, [&](const auto& data) { return data->id == userId; });
}

void LobbyDataManager::SetMainCardList(const std::vector<FriendData::S2CData>& users) {
    for (const FriendData::S2CData& user : users) SetMainCardList(user.id, user.mainCard);
}

void LobbyDataManager::SetMainCardList(std::string userId, std::string cardKey) {
    friendMainCardList.Set(std::move(userId), std::move(cardKey));
}

std::string LobbyDataManager::GetMainCard(std::string_view userId) const {
    // A known player whose card key is empty also gives an empty text, but without the error in
    // the log.
    if (const std::string* cardKey = friendMainCardList.Find(userId)) return *cardKey;
    Log::Error("Not have id {0}", userId);
    return {};
}

void LobbyDataManager::SetEndDate(DateTime nextRefresh) {
    m_QuestNextRefreshTime = nextRefresh;
    Log::Info("Quest next refresh time : {0}", nextRefresh.ToText());
}

void LobbyDataManager::SetAchievementData(const std::optional<AchievementQuestData>& data) {
    // After `Release` there is no record, and a late reply is ignored. The list is cleared before
    // the check for data, so a missing reply still empties it for screens that hold the record.
    if (!achievementQuestData) return;
    achievementQuestData->questList.clear();
    if (!data) return Log::Error("{0} AchievementQuestData is null", Here());
    *achievementQuestData = *data;
}

void LobbyDataManager::SetTimeQuestData(const TimeQuestData& data) {
    if (m_TimeQuestData) *m_TimeQuestData = data;
}

void LobbyDataManager::SetAttendCheckData(const std::optional<AttendCheckData>& data) {
    if (!data) return;
    // An empty calendar and a released record end in the same log line, and neither changes
    // anything.
    if (data->AttendList.empty() || !m_AttendCheckData)
        return Log::Info("[Error] Data Attend List Count 0 or m_AttendCheckData.AttendList is null ref");
    *m_AttendCheckData = *data;
}

void LobbyDataManager::SetAttendCheckRewardData(std::vector<AttendCheckRewardData> rewards) {
    if (rewards.empty()) return Log::Info("[Error] Attend List is null or count 0");
    m_AttendCheckRewardData = std::move(rewards);
}

std::optional<AttendCheckRewardData> LobbyDataManager::GetAttendRewardData(int day) const {
    const auto reward = std::ranges::find(m_AttendCheckRewardData, day, &AttendCheckRewardData::Day);
    return reward == m_AttendCheckRewardData.end() ? std::nullopt : std::optional(*reward);
}

bool LobbyDataManager::isBugCard(std::string_view cardNo) const {
    // An empty card number is never blocked, whatever the list holds.
    return !cardNo.empty() && Lists::Contains(bugCards, cardNo);
}

bool LobbyDataManager::isBugDeck(const Deck& deck) const {
    return std::ranges::any_of(bugCards, [&](const std::string& cardNo) { return deck.HasCard(cardNo); });
}

void LobbyDataManager::SetSlotTrophyData(std::string itemNo, std::string guid, ESlotTrophyType slotType,
                                         ETrophyStatus status, DateTime coolTimeStart) {
    const std::string key = Format("{0}_SlotTrophy", UserInfo::Instance().Id);
    // The guid stored on the device for this user tells whether the trophy is new. It has to be
    // read before the new one is written below, or the two would match. The same guid again,
    // perhaps with another status, replaces the record and leaves the flag as it was.
    const std::string lastGuid = Preferences::GetText(key);
    if (lastGuid.empty() || lastGuid != guid) isCreateSlotTrophyUI = true;
    slotTrophyData = std::make_shared<SlotTrophyData>(std::move(itemNo), guid, slotType, status, coolTimeStart);
    Preferences::SetText(key, guid);
    Preferences::Save();
}

void LobbyDataManager::SetNewTrophyData(std::string itemNo, std::string guid, DateTime expireTime,
                                        ENewTrophyType newTrophyType) {
    newTrophyData = std::make_shared<NewTrophyData>(std::move(itemNo), std::move(guid), newTrophyType,
                                                    ETrophyStatus::SLOT_NOT_CHOOSED, expireTime);
}

std::optional<float> LobbyDataManager::TryGetTrophyCoolTime(std::string_view trophyId) const {
    const TrophyOpenInfo* info = trophyOpenInfos.Find(trophyId);
    return info ? std::optional(info->coolTimeHours) : std::nullopt;
}

std::optional<int> LobbyDataManager::TryGetTrophyOpenCost(std::string_view trophyId) const {
    const TrophyOpenInfo* info = trophyOpenInfos.Find(trophyId);
    return info ? std::optional(info->openCost) : std::nullopt;
}

std::optional<std::string> LobbyDataManager::TryGetTrophyName(std::string_view trophyId) const {
    const TrophyOpenInfo* info = trophyOpenInfos.Find(trophyId);
    return info ? std::optional(info->nameTextNo) : std::nullopt;
}

void LobbyDataManager::AddTrophyOpenInfoData(std::string trophyId, float hours, int cost, std::string textNo) {
    trophyOpenInfos.Set(std::move(trophyId), {hours, cost, std::move(textNo)});
}

void LobbyDataManager::SetShopPackageData(std::string itemNo, std::string guid, std::string expiredTime,
                                          std::string priceText, int discount,
                                          std::vector<CS_Reward::RewardData> rewards) {
    // An existing package is refilled in place, so screens that hold it see the new offer. After
    // `DeleteShopPackageData` a new object is made, and old holders keep the old one.
    if (!shopPackageData) shopPackageData = std::make_shared<PackageItemData>();
    shopPackageData->itemNo = std::move(itemNo);
    shopPackageData->guid = std::move(guid);
    shopPackageData->expiredDate = std::move(expiredTime);
    shopPackageData->priceText = std::move(priceText);
    shopPackageData->discountValue = discount;
    shopPackageData->Rewards = std::move(rewards);
}

void LobbyDataManager::SetCashProductInfoData(std::optional<std::vector<CashProductData>> products) {
    // Only an absent list is refused; an empty one replaces the products.
    if (!products) return Log::Info("[Error] {0} CashProductData list is null", Here());
    cashProductDatas = std::move(*products);
}

void LobbyDataManager::SetSeasonData(const std::optional<CurrentSeasonInfo>& info,
                                     const std::optional<std::vector<SeasonRewardData>>& rewards) {
    if (!info || !rewards) return Log::Info("[Error] {0} SeasonData and list null", Here());
    currentSeasonInfoData = info;

    const auto bandsOf = [&](ESeasonScoreType type) {
        return Lists::Filter(*rewards, [&](const SeasonRewardData& row) { return row.scoreType == type; });
    };
    auto byScore = bandsOf(ESeasonScoreType::Score);
    auto byPlace = bandsOf(ESeasonScoreType::Rank);
    // A higher score is better, but so is a lower place. Sorting the place bands downwards puts
    // one that ends at 100 before one that ends at 10, and appending them to the score bands keeps
    // the list running from worst to best.
    Lists::SortBy(byScore, &SeasonRewardData::lowestScore);
    Lists::SortByDescending(byPlace, &SeasonRewardData::lowestScore);
    seasonRewardDatas = std::move(byScore);
    Lists::Append(seasonRewardDatas, std::move(byPlace));
}

std::optional<SeasonRewardData> LobbyDataManager::GetSeasonRewardData(int score, int rank) const {
    // The first fitting band wins. Limits are inclusive, so if two score bands met at 1000, a
    // score of 1000 would get the lower one.
    const auto* band =
        Lists::Find(seasonRewardDatas, [&](const auto& row) { return IsObtainableReward(row, score, rank); });
    return band ? std::optional(*band) : std::nullopt;
}

bool LobbyDataManager::IsObtainableReward(const SeasonRewardData& row, int score, int rank) {
    // Failing either champion limit leaves only score rows: 3800 points at place 101, or 3699
    // points at place 5. With 3800 points at place 100, only place rows count.
    if (rank > kChampionLastPlace || score < kChampionMinScore)
        return row.scoreType == ESeasonScoreType::Score && row.lowestScore <= score && score <= row.highestScore;
    if (row.scoreType != ESeasonScoreType::Rank) return false;
    Log::Info("Low Rank = {0} High Rank = {1} / {2}", row.lowestScore, row.highestScore, rank);
    // In place rows `lowestScore` holds the larger number. A row with lowest 100 and highest 51
    // takes place 70, because 51 <= 70 <= 100.
    return row.highestScore <= rank && rank <= row.lowestScore;
}

void LobbyDataManager::SetMySeasonRewardData(std::optional<SeasonRewardData> reward) {
    if (reward) mySeasonRewardData = std::move(reward);
}

void LobbyDataManager::RemoveRewardData(const CS_Reward::RewardData& reward) {
    if (!Lists::Remove(zirRewardDatas, reward)) Log::Error("Data is not contain in List");
}

void LobbyDataManager::EnqueueZirRewardWaitQueue(TakeRewardData reward) {
    const std::lock_guard lock(waitQueueMutex);
    zirRewardWaitQueue.push_back(std::move(reward));
}

std::optional<TakeRewardData> LobbyDataManager::DequeueZirRewardWaitQueue() {
    // The check and the removal share one lock, so two callers cannot take the same reward.
    // Callers should test the result rather than rely on `ZirRewardWaitQueueIsEmpty`, as another
    // thread may empty the queue between the two calls.
    const std::lock_guard lock(waitQueueMutex);
    if (zirRewardWaitQueue.empty()) return std::nullopt;
    TakeRewardData oldest = std::move(zirRewardWaitQueue.front());
    zirRewardWaitQueue.pop_front();
    return oldest;
}

int LobbyDataManager::ZirRewardWaitCount() const {
    // The count is a snapshot and can be out of date once the lock is released.
    const std::lock_guard lock(waitQueueMutex);
    return Lists::Count(zirRewardWaitQueue);
}

}  // namespace duelgate
