/*
 * Runs the two quest tiles of the lobby, which open their pop-ups on a tap and light up when a
 * reward is ready. The daily tile redraws at once from the counts in the lobby store. The growth
 * tile animates: it opens on the score before the last gain, icons fly to the gauge, and each
 * landing raises a target that a per-frame routine chases up to the season score. Its Open or
 * UpdateUI must run before StartCreateIncome, since they work out how many icons to launch.
 */
#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"

#include <algorithm>

#include "game/assets/ResourceHelper.h"
#include "game/assets/ResourceManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/quests/QuestPopUpUI_Daily.h"
#include "game/ui/quests/QuestPopUpUI_Growth.h"
#include "game/ui/shop/LobbyGameRewardEffect.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace duelgate {
namespace {

constexpr int kDailyQuests = 5;
constexpr int kLastTutorialFlag = 99;
constexpr float kIconDelayStep = 0.08f;
constexpr float kIconCreateSeconds = 0.8f;
constexpr float kIconArriveSeconds = 0.9f;
// The wait in CreateIncome counts the create time but not the arrival time, so these seconds must
// also cover the 0.9 an icon takes to arrive.
constexpr float kFlightSettleSeconds = 3;
constexpr float kIconWaitSeconds = 0.02f;
constexpr float kMinGaugeStep = 2;
// Applied per frame, not per second, so the gauge's speed follows the frame rate.
constexpr float kGaugeShare = 0.25f;

/// Whether a quest tile may open its pop-up; shows why not.
bool MayOpenQuests() {
    // Matchmaking is tested before the tutorial, so its message wins when both apply. A missing
    // manager or matchmaker counts as not searching. A flag of 99 is still refused and 100 passes.
    // Without the lobby's UI manager the answer is false with no message.
    const Ref<LobbyManager> manager = LobbyManager::Instance();
    if (manager && manager->Matchmaker() && manager->Matchmaker()->isRequesting()) {
        ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
        return false;
    }
    if (UserInfo::Instance().tutorialFlag <= kLastTutorialFlag) {
        ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
        return false;
    }
    return static_cast<bool>(UIManagerBase::GetManager<UIManager_MainLobby>());
}

std::shared_ptr<AchievementQuestData> Growth() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->GetAchievementQuestData() : nullptr;
}

int SeasonScore() {
    const auto& record = UserInfo::Instance().GetUserInfoData();
    return record ? record->currentSeasonRankScore : 0;
}

// Gives nullptr when off, which callers assign to the image to drop the shine.
Ref<Material> Shine(bool isOn) {
    return isOn ? ResourceHelper::GetCardSpecularEffectMaterial("SpriteHorizon") : nullptr;
}

}  // namespace

REGISTER_COMPONENT(MainLobbyUI_DailyQuest);
REGISTER_COMPONENT(MainLobbyUI_GrowthQuest);

// --- The daily quests.

void MainLobbyUI_DailyQuest::Describe(Fields& fields) {
    UIBase::Describe(fields);
    // Required because OnWake uses the button without a null check; the optional parts are tested
    // before each use.
    fields.Required("m_OpenPopUpBtn", m_OpenPopUpBtn);
    fields.Optional("m_GaugeSlots", m_GaugeSlots);
    fields.Optional("m_BtnBackPanel", m_BtnBackPanel);
    fields.Optional("m_BackPanels", m_BackPanels);
}

void MainLobbyUI_DailyQuest::OnWake() {
    // The manager and pop-up are looked up at each click, so nothing found at wake time is held;
    // if either is missing the tap does nothing.
    m_OpenPopUpBtn->OnClickEvent.Add(this, [] {
        if (!MayOpenQuests()) return;
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        if (const Ref<QuestPopUpUI_Daily> popUp = lobby ? lobby->DailyQuestPopUpUI() : nullptr) popUp->Open();
    });
}

void MainLobbyUI_DailyQuest::Open() {
    UIBase::Open();
    UpdateUI();
}

void MainLobbyUI_DailyQuest::Close() {
    UIBase::Close();
}

// Five claimed quests light the tile in either layout, but a single completed quest does so only
// when gauge slots are present. With 2 claimed and 1 completed, a tile with slots is lit and one
// without stays plain.
void MainLobbyUI_DailyQuest::UpdateUI() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const int claimed = store ? store->questCompleteCount : 0;
    bool isClaimable = false;
    if (!m_GaugeSlots.empty()) {
        const int completed = store ? store->myQuest.UserComplateQuestCount() : 0;
        UIHelper::UpdateGaugeSlot(claimed, completed, m_GaugeSlots);
        isClaimable = claimed >= kDailyQuests || completed >= 1;
    } else {
        isClaimable = claimed >= kDailyQuests;
    }
    ActiveEffect(isClaimable);
}

void MainLobbyUI_DailyQuest::ActiveEffect(bool flag) {
    if (!m_BtnBackPanel) return;
    const size_t look = flag ? 1 : 0;
    // Sprite 0 is the plain look and 1 the lit one. A list too short keeps the current sprite,
    // while the material still changes.
    if (look < m_BackPanels.size()) m_BtnBackPanel->SetSprite(m_BackPanels[look]);
    m_BtnBackPanel->SetMaterial(Shine(flag));
}

// --- The growth quests.

void MainLobbyUI_GrowthQuest::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("m_OpenPopUpBtn", m_OpenPopUpBtn);
    fields.Optional("m_Create", m_Create);
    fields.Optional("m_Target", m_Target);
    fields.Optional("m_GaugeBar", m_GaugeBar);
    fields.Optional("m_StarParticle", m_StarParticle);
    fields.Optional("m_TakeableImage", m_TakeableImage);
    fields.Optional("m_TakeSprite", m_TakeSprite);
}

void MainLobbyUI_GrowthQuest::OnWake() {
    m_OpenPopUpBtn->OnClickEvent.Add(this, [] {
        if (!MayOpenQuests()) return;
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        if (const Ref<QuestPopUpUI_Growth> popUp = lobby ? lobby->GrowthQuestPopUpUI() : nullptr) popUp->Open();
    });
    if (m_GaugeBar) m_GaugeBar->SetFillAmount(0);
    takeableBtnSize = {1.2f, 1.2f};
}

// The gauge routine may have ended before the tile was hidden, so a bar left full restarts its
// star here.
void MainLobbyUI_GrowthQuest::OnEnable() {
    if (m_GaugeBar && m_GaugeBar->FillAmount() >= 1 && m_StarParticle) m_StarParticle->Play();
}

// Points gained since the stored earlier score, never negative: 130 against 100 gives 30, while 90
// against 100 gives 0, as does a missing record.
int MainLobbyUI_GrowthQuest::UserScoreDiff() {
    const auto& record = UserInfo::Instance().GetUserInfoData();
    if (!record) return 0;
    const int gained = record->currentSeasonRankScore - record->preRankScore;
    return gained < 1 ? 0 : gained;
}

void MainLobbyUI_GrowthQuest::Open() {
    UIBase::Open();
    m_OriginScore = SeasonScore();
    // Starts the gauge at the score before the gain: with 130 now and 30 gained, it begins at 100
    // and climbs. After a loss the gain is 0, so it begins at the current score and nothing
    // animates.
    m_CurrScore = m_PrevScore = static_cast<float>(std::max(0, SeasonScore() - UserScoreDiff()));
    UpdateUI();
}

void MainLobbyUI_GrowthQuest::UpdateUI() {
    SetPrevAndNextItem();
    isGainScore = false;
    if (const int gained = UserScoreDiff(); gained > 0) {
        isGainScore = true;
        // Integer division drops any remainder; UpdateScore makes up for it when the last icon
        // lands.
        m_CreateEffectCount = gained / kPointsPerIcon;
    }
    // Two routines at once would both advance m_PrevScore, so the earlier one is stopped first.
    m_UpdateGaugeScore.Stop();
    m_UpdateGaugeScore = StartRoutine(UpdateGaugeScore());
}

// Picks the two rewards the gauge runs between. The earliest unclaimed reward already reached
// comes first, else the next one still ahead. Neighbours are taken by list position, so the list
// must be in ascending score order. With no data or no match the former pair stays.
void MainLobbyUI_GrowthQuest::SetPrevAndNextItem() {
    const auto data = Growth();
    if (!data || data->questList.empty()) return;
    const auto& list = data->questList;
    const auto takeable = std::ranges::find_if(
        list, [&](const auto& item) { return item && item->score <= data->userMaxRankScore && !item->isConfirmed; });
    if (takeable != list.end()) {
        Log::Info("Data score {0}", (*takeable)->score);
        // The first reward has no lower neighbour to measure from, so the bar is simply filled.
        if (takeable == list.begin()) {
            if (m_GaugeBar) m_GaugeBar->SetFillAmount(1);
            ActiveEffect();
            return;
        }
        if (const auto& before = *(takeable - 1)) {
            m_PrevItem = before;
            m_NextItem = *takeable;
        } else {
            m_PrevItem = *takeable;
            if (takeable + 1 != list.end() && *(takeable + 1)) m_NextItem = *(takeable + 1);
        }
        Log::Info("m_PrevData : {0} m_NextData : {1}", m_PrevItem ? m_PrevItem->score : 0,
                  m_NextItem ? m_NextItem->score : 0);
        return;
    }
    const auto next = std::ranges::find_if(
        list, [&](const auto& item) { return item && item->score > data->userMaxRankScore && !item->isConfirmed; });
    if (next == list.end()) return;
    m_NextItem = *next;
    if (next != list.begin() && *(next - 1)) m_PrevItem = *(next - 1);
}

// Moves m_PrevScore towards m_CurrScore each frame and ends once it reaches m_OriginScore. While
// no icon has landed the two are equal, the step is 0 and the loop idles.
Routine MainLobbyUI_GrowthQuest::UpdateGaugeScore() {
    for (;; co_await NextFrame()) {
        const bool isDone = m_PrevScore >= static_cast<float>(m_OriginScore);
        if (isDone) {
            m_PrevScore = static_cast<float>(m_OriginScore);
        } else {
            float step = m_CurrScore - m_PrevScore;
            // A gap of 20 moves 5 and a gap of 4 moves the minimum of 2. A gap of 1 overshoots by
            // 1, and the negative step of the next frame takes that back.
            if (step >= 1) step = std::max(kMinGaugeStep, step * kGaugeShare);
            m_PrevScore += step;
        }
        // Equal scores would divide by zero.
        if (m_PrevItem && m_NextItem && m_GaugeBar && m_NextItem->score != m_PrevItem->score) {
            m_GaugeBar->SetFillAmount((m_PrevScore - static_cast<float>(m_PrevItem->score)) /
                                      static_cast<float>(m_NextItem->score - m_PrevItem->score));
            ActiveEffect();
        }
        // Tested after drawing, so the last pass shows the exact final score.
        if (isDone) co_return;
    }
}

void MainLobbyUI_GrowthQuest::ActiveEffect() {
    const float fill = m_GaugeBar ? m_GaugeBar->FillAmount() : 0;
    Log::Info("<color=red>Active Effect : {0}</color>", fill);
    bool isClaimable = false;
    if (m_GaugeBar && fill >= 1) {
        m_GaugeBar->SetMaterial(Shine(true));
        if (m_StarParticle) m_StarParticle->Play();
        isClaimable = true;
    } else {
        if (m_GaugeBar) m_GaugeBar->SetMaterial(nullptr);
        if (m_StarParticle) m_StarParticle->Stop();
        // A bar short of full can still have a reward waiting, because rewards go by the highest
        // score and the bar by the season's current one. With rewards at 100 and 200, a best of
        // 210 and a current score of 150, the bar is half full yet 200 can be claimed. The button
        // waits until the icons have landed.
        isClaimable = m_AccumulateEffectCount >= m_CreateEffectCount && IsTakeableItem();
    }
    ChangeTakeableBtn(isClaimable);
}

bool MainLobbyUI_GrowthQuest::IsTakeableItem() const {
    const auto data = Growth();
    if (!data) return false;
    return std::ranges::any_of(data->questList, [&](const auto& item) {
        return item && !item->isConfirmed && item->score <= data->userMaxRankScore;
    });
}

void MainLobbyUI_GrowthQuest::ChangeTakeableBtn(bool flag) {
    if (!m_TakeableImage) return;
    const size_t look = flag ? 1 : 0;
    if (look < m_TakeSprite.size()) m_TakeableImage->SetSprite(m_TakeSprite[look]);
    m_TakeableImage->SetMaterial(Shine(flag));
    m_TakeableImage->GetObject()->SetLocalScale(flag ? Vec3(takeableBtnSize, 1) : Vec3(1));
}

// The last reward reached, claimed or not; null when none is.
std::shared_ptr<AchievementQuestDataItem> MainLobbyUI_GrowthQuest::GetPrevItem() const {
    const auto data = Growth();
    if (!data) return nullptr;
    std::shared_ptr<AchievementQuestDataItem> last;
    for (const auto& item : data->questList) {
        if (item && item->score <= data->userMaxRankScore) last = item;
    }
    return last;
}

std::shared_ptr<AchievementQuestDataItem> MainLobbyUI_GrowthQuest::GetNextItem() const {
    const auto data = Growth();
    if (!data) return nullptr;
    for (const auto& item : data->questList) {
        if (item && item->score > data->userMaxRankScore && !item->isConfirmed) return item;
    }
    return nullptr;
}

void MainLobbyUI_GrowthQuest::StartCreateIncome() {
    StartRoutine(CreateIncome());
}

Routine MainLobbyUI_GrowthQuest::CreateIncome() {
    float delay = 0;
    for (int icon = 0; icon < m_CreateEffectCount; ++icon) {
        // Each icon starts 0.08 seconds after the one before, the first included.
        delay += kIconDelayStep;
        ShowTakeIncomeParticle(kPointsPerIcon, kIconCreateSeconds, kIconArriveSeconds, delay);
    }
    // Five icons give a delay of 0.4, so the wait is 4.2 seconds in all.
    co_await Seconds(delay + kIconCreateSeconds + kFlightSettleSeconds);
    // Must precede UpdateUI: with the earlier score caught up, UserScoreDiff gives 0 and the same
    // gain is not shown again at the next Open.
    if (const auto& record = UserInfo::Instance().GetUserInfoData()) record->preRankScore = SeasonScore();
    CurrScore = SeasonScore();
    UpdateUI();
    isGainScore = false;
}

void MainLobbyUI_GrowthQuest::ShowTakeIncomeParticle(int takeIncome, float duration, float duration2, float delay) {
    if (!m_Create || !m_Target) return;
    const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr("Income_Growth");
    if (!sprite) return;
    const Ref<LobbyGameRewardEffect> icon = LobbyGameRewardEffect::SpawnOnLobby();
    if (!icon) return;
    // The callback captures a raw this, hence the WhileAlive wrapper around it.
    icon->SetData(sprite, takeIncome, duration, duration2, kIconWaitSeconds, delay,
                  LobbyGameRewardEffect::LobbyStartValue(), m_Create->Position(), m_Target,
                  WhileAlive(this, [this](int changeValue) { UpdateScore(changeValue); }));
    icon->Open();
}

void MainLobbyUI_GrowthQuest::UpdateScore(int changeValue) {
    ++m_AccumulateEffectCount;
    m_CurrScore += static_cast<float>(changeValue);
    // The last landing snaps the target to the true score, whatever the icons added up to; without
    // this the gauge routine could stop short and never end.
    if (m_AccumulateEffectCount >= m_CreateEffectCount) m_CurrScore = static_cast<float>(m_OriginScore);
}

}  // namespace duelgate
