/*
 * Plays what the player has to see on coming to the lobby, one thing after another: season reward,
 * trophies, rank changes, incomes, notices and the review prompt. CheckUpdatedRankRating compares
 * the current scores with those stored on the device and leaves its verdict in two flags,
 * IsRankUpdatePopUpOpen and isChangeRank. ActiveOrderByDirection reads these later, so the check
 * has to run first. Its steps wait on flags of LobbyDataManager or on a pop-up's visibility before
 * the next may start. For players at the lowest rating it finally starts NewUserNavigation, which
 * keeps watching for idleness and points at the battle button.
 */
#include "game/assets/ResourceHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "game/ui/profile/SeasonPopUps.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/device/DeviceScreen.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"

namespace duelgate {
namespace {

constexpr float kIdleHintSeconds = 8;
constexpr float kHintShineSeconds = 0.5f;

// A missing object counts as not shown, so a wait on a pop-up that does not exist ends at once. An
// inactive parent hides it too.
bool Shows(const Ref<Object>& object) {
    return object && object->IsActiveInHierarchy();
}

template <class T>
bool Shows(const Ref<T>& component) {
    return component && component->GetObject()->IsActiveInHierarchy();
}

}  // namespace

// Works only on its arguments and leaves storing and display to the caller. An absent best score
// is judged as 0. The pop-up concerns the best score, while the change compares two season scores,
// so either can come without the other.
UIManager_MainLobby::RankCheck UIManager_MainLobby::JudgeRank(ERankRating previousBest, std::optional<int> bestScore,
                                                              int lastSeenScore, int currentScore) {
    const int score = bestScore.value_or(0);
    RankCheck check{.best = GlobalGameData::GetRankRating(score, -1), .change = {}, .popUp = {}};
    // The lowest rating never arms the pop-up, and neither does a best that equals the stored one,
    // so the same best is not announced twice.
    bool isArmed = check.best != ERankRating::BRONZE_5 && check.best != previousBest;
    bool tierChanged = false;
    // -1 means that no score was stored yet. With nothing to compare, a first visit yields neither
    // pop-up nor change, only the best rating for the caller to store.
    if (lastSeenScore == -1) {
        isArmed = false;
    } else {
        const ERankRating currentTier = GlobalGameData::GetRankName(currentScore);
        const ERankRating lastTier = GlobalGameData::GetRankName(lastSeenScore);
        const ERankRating currentRating = GlobalGameData::GetRankRating(currentScore, -1);
        const ERankRating lastRating = GlobalGameData::GetRankRating(lastSeenScore, -1);
        // A change within the same tier still fills in the change, but with tierChanged false.
        tierChanged = currentTier != lastTier;
        if (tierChanged || currentRating != lastRating) check.change = {currentRating, lastRating, tierChanged};
    }
    // An armed pop-up always gets the best's values, also when the season score shows no change.
    if (isArmed) check.popUp = {check.best, score, tierChanged};
    return check;
}

void UIManager_MainLobby::CheckUpdatedRankRating() {
    UserInfo& user = UserInfo::Instance();
    const std::string& id = user.Id;
    const auto& record = user.GetUserInfoData();
    const int currentScore = record ? record->currentSeasonRankScore : 0;
    const int currentRanking = record ? record->currentSeasonRanking : -1;

    const auto previousBest = static_cast<ERankRating>(Preferences::GetInt(Format("RankUpdate_{0}", id), 0));
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    const std::shared_ptr<AchievementQuestData> growth = data ? data->GetAchievementQuestData() : nullptr;
    const std::optional<int> bestScore = growth ? std::optional(growth->userMaxRankScore) : std::nullopt;
    const ERankRating tier = growth ? GlobalGameData::GetRankName(*bestScore) : ERankRating::BRONZE;
    // Both keys contain the user id, so accounts on one device keep separate histories. The
    // default of -1 is what JudgeRank takes as a first visit.
    const int lastSeen = Preferences::GetInt(Format("{0}Rating", id), -1);
    const RankCheck check = JudgeRank(previousBest, bestScore, lastSeen, currentScore);
    Log::Info("<color=blue>Curr Best Rank {0} Prev Best Rank {1} Best Rank {2} PopUp({3})</color>", tier, previousBest,
              check.best, check.popUp && m_RankUpdatePopUpUI ? "shown" : "none");

    // Set on every check, so that a verdict from an earlier visit cannot open the pop-up again.
    RankUpdatePopUpUI::IsRankUpdatePopUpOpen = check.popUp.has_value();
    if (check.popUp && m_RankUpdatePopUpUI) {
        m_RankUpdatePopUpUI->SetData(check.popUp->best, check.popUp->bestScore, check.popUp->tierChanged);
    }
    if (check.change) {
        if (myRankUpdateUI)
            myRankUpdateUI->SetData(check.change->current, check.change->last, check.change->tierChanged);
        // ActiveOrderByDirection plays the rank animation on this flag and then waits until it is
        // cleared. The rank mark is refreshed here only when there is no change to animate.
        if (data) data->isChangeRank = true;
    } else {
        const Ref<MainLobbyUI_UserInfo> info = homeUI->MainUserInfoUI();
        if (const Ref<RankItemUI> mark = info ? info->RankItemUI() : nullptr) {
            mark->SetData(currentScore, currentRanking);
            mark->UpdateUI();
            mark->Open();
        }
    }
    // Written after the comparison, since these values are the baseline of the next visit. Storing
    // them earlier would make old and new equal and hide each change.
    Preferences::SetInt(Format("{0}Rating", id), currentScore);
    Preferences::SetInt(Format("RankUpdate_{0}", id), static_cast<int>(check.best));
    Preferences::Save();
}

// Runs as a routine over many frames. Each block either finishes its display before the next
// starts or is skipped when it has nothing to show, so the order of the blocks is the order on
// screen.
Routine UIManager_MainLobby::ActiveOrderByDirection() {
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    co_await NextFrame();
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    if (!data) co_return;

    if (const auto& reward = data->MySeasonRewardData(); reward && !reward->Reward.empty()) {
        if (const Ref<SeasonEndPopupUI> popUp = FindUIObject("SeasonEndPopupUI").As<SeasonEndPopupUI>()) {
            popUp->SetData(reward);
            popUp->Open();
            co_await While([popUp] { return Shows(popUp); });
        }
    }

    if (data->isOpeningNormalTrophy) {
        if (rewardUI) rewardUI->Open();
        // Waits on the flag, not on rewardUI's visibility: the sequence goes on only once the flag
        // has been cleared elsewhere.
        co_await While([data] { return data && data->isOpeningNormalTrophy; });
    }
    if (RankUpdatePopUpUI::IsRankUpdatePopUpOpen && m_RankUpdatePopUpUI) {
        m_RankUpdatePopUpUI->Open();
        co_await While([popUp = m_RankUpdatePopUpUI] { return Shows(popUp); });
    }
    // The panel is up only around the rank animation. Without a change it goes on and off with no
    // wait between, so no frame passes with it shown.
    if (rankUpdateUIPanel) rankUpdateUIPanel->SetActive(true);
    if (data->isChangeRank) {
        if (myRankUpdateUI) myRankUpdateUI->Play();
        co_await While([data] { return data && data->isChangeRank; });
    }
    if (rankUpdateUIPanel) rankUpdateUIPanel->SetActive(false);
    if (data->isOpeningChancePopUp) {
        if (chanceTrophyPopUpUI) chanceTrophyPopUpUI->Open();
        if (lobbySlotTrophyUI) lobbySlotTrophyUI->ChancePopUpOpen();
        co_await While([data] { return data && data->isOpeningChancePopUp; });
    }
    // Lets a frame pass before looking at rewardUI, so that a reward screen opened in the meantime
    // is also waited for.
    co_await EndOfFrame();
    co_await NextFrame();
    co_await While([reward = rewardUI] { return Shows(reward); });

    if (rankUpdateUIPanel) rankUpdateUIPanel->SetActive(true);
    // Only a slot trophy that is both flagged and new gets the creation animation; in the other
    // cases the slots are just redrawn.
    if (data->isCreateSlotTrophyUI && lobbySlotTrophyUI && lobbySlotTrophyUI->IsNewSlotTrophy()) {
        lobbySlotTrophyUI->CreateNewSlotTrophy();
        co_await While([data] { return data && data->isCreateSlotTrophyUI; });
    } else {
        Log::Info("Not Create Slot TrophyUI or Idle SlotTrophy");
        if (lobbySlotTrophyUI) lobbySlotTrophyUI->UpdateUI();
    }
    if (rankUpdateUIPanel) rankUpdateUIPanel->SetActive(false);
    UserInfo& user = UserInfo::Instance();
    // Sent only after the displays above have ended, so a sequence stopped earlier does not send
    // it.
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->RequestInitDirecting(user.Id, false);
    }

    if (const Ref<MainLobbyUI_GrowthQuest> growth = homeUI->GrowthQuestUI(); growth && growth->isGainScore) {
        growth->StartCreateIncome();
    }
    if (const Ref<MainLobbyUI_TimeBox> timeBox = homeUI->TimeBoxUI(); timeBox && timeBox->isGainTimeScore) {
        timeBox->StartCreateIncome();
    }

    if (layeredUI_new) layeredUI_new->Open();
    // Takes notices until none is left; the loop relies on each call removing the notice it
    // returns.
    while (const std::optional<NoticeData> notice = user.TryGetNoticeData()) {
        MainLobbyLayeredUIHelper::NoticeMessageByString(notice->content, notice->duration);
    }
    MainLobbyLayeredUIHelper::QuestMessage();

    const auto& record = user.GetUserInfoData();
    if (record && !record->writeReviewFlag) {
        const int shown = Preferences::GetInt("ShowWriteReviewPopUp", 0);
        // The stored counter allows one prompt per milestone: at 3 wins it goes from 0 to 1, at 10
        // wins from 1 to 2, after which neither condition holds. It is saved before the prompt
        // opens, so coming back with the same 3 wins does not ask again.
        if ((record->totalWinCount == 3 && shown == 0) || (record->totalWinCount == 10 && shown == 1)) {
            Preferences::SetInt("ShowWriteReviewPopUp", shown + 1);
            Preferences::Save();
            if (const Ref<MessagePopUpUI> prompt = ForwardCanvasHelper::GetMessagePopUpUI()) {
                prompt->SetLabels(UIText("00020"), UIText("00320"), UIText("00321"), UIText("00322"));
                // The prompt comes from the forward canvas, not from this manager, so its action
                // is bound to this manager's lifetime.
                prompt->SetActions(WhileAlive(this, [this] { OpenWriteReview(); }));
                prompt->Open();
            }
        }
    }
    co_await While([popUp = msgPopUp] { return Shows(popUp); });

    const int score = record ? record->currentSeasonRankScore : 0;
    // Without a record the score counts as 0. The hint is for players at the lowest rating who
    // have finished every tutorial.
    if (GlobalGameData::GetRankRating(score, -1) == ERankRating::BRONZE_5 && user.isCompletedAllTutorial()) {
        StartRoutine(NewUserNavigation());
    }
}

// The flag is requested as soon as the store page is asked for, whether or not a review gets
// written.
void UIManager_MainLobby::OpenWriteReview() {
    DeviceScreen::OpenURL(Settings::GetText("client.storePageAddress", ""));
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->RequestSetWriteReviewFlag(UserInfo::Instance().Id, false);
    }
}

// Has no end of its own and checks once per frame. A hint needs both an idle stretch and a visit
// to a page or pop-up, or a match request, since the last hint; showing it uses up that visit.
Routine UIManager_MainLobby::NewUserNavigation() {
    const auto battleButton = [this]() -> Ref<LobbyMatchBtn> {
        const Ref<MainLobbyUI_UserInfo> info = homeUI ? homeUI->MainUserInfoUI() : nullptr;
        return info ? info->MatchBtn() : nullptr;
    };
    // LobbyMatchBtn puts its grey lock look in the same material slot, so clearing it removes
    // whichever of the two is set.
    const auto removeShine = [&] {
        if (const Ref<LobbyMatchBtn> button = battleButton(); button && button->targetGraphic) {
            button->targetGraphic->SetMaterial(nullptr);
        }
    };
    while (true) {
        const Ref<InputBroadcaster> keys = InputBroadcaster::Instance();
        const Ref<LobbyManager> lobby = LobbyManager::Instance();
        const bool busy = lobby && lobby->Matchmaker() && lobby->Matchmaker()->isRequesting();
        // Any of these restarts the count and arms the next hint. A page closed after a minute
        // thus still leaves the full 8 seconds to run.
        if (isOpenedPage() || (keys && keys->GetReturnActionCount() > 0) || busy || m_IsOpenPopUI) {
            IdleTime = 0;
            visitPageOrPopupUI = true;
            if (Shows(m_BattleHelper)) {
                removeShine();
                m_BattleHelper->SetActive(false);
            }
        } else {
            IdleTime += Clock::RealDelta();
        }
        if (IdleTime >= kIdleHintSeconds && visitPageOrPopupUI && m_BattleHelper) {
            IdleTime = 0;
            m_BattleHelper->SetActive(true);
            float hintTimer = 0;
            // Lasts until the helper is hidden from outside this loop; the busy check above rests
            // meanwhile. The shine joins after half a second and is set again every frame, on the
            // button as found in that frame.
            while (Shows(m_BattleHelper)) {
                hintTimer += Clock::Delta();
                if (hintTimer >= kHintShineSeconds) {
                    if (const Ref<LobbyMatchBtn> button = battleButton(); button && button->targetGraphic) {
                        button->targetGraphic->SetMaterial(
                            ResourceHelper::GetCardSpecularEffectMaterial("SpriteHorizon"));
                    }
                }
                co_await NextFrame();
            }
            removeShine();
            visitPageOrPopupUI = false;
        }
        co_await NextFrame();
    }
}

}  // namespace duelgate
