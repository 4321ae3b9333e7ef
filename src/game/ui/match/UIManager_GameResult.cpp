/*
 * Fills the result screen each time it is enabled. The local side's field gives the result, which
 * picks the sound, effect and frame and is stored in the user's data; the match type then picks
 * how the rank line, arrows and marks are set. The spawned effect is kept in one reference and
 * given back on disabling or before the next is made. The confirm button ends the connection and
 * leads to the lobby, through queued requests unless the match was a tutorial.
 */
#include "game/ui/match/UIManager_GameResult.h"

#include "game/app/EventTrackingHelper.h"
#include "game/assets/ObjectPool.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/CS_Reward.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kResultSoundVolume = 0.6f;
/// The change is written this much smaller than the score.
constexpr int kChangeSizeStep = 6;

// The score comes from the user data held on the device; without a record it counts as zero.
int SeasonRankScore() {
    const auto& record = UserInfo::Instance().GetUserInfoData();
    return record ? record->currentSeasonRankScore : 0;
}

}  // namespace

REGISTER_COMPONENT(UIManager_GameResult);

void UIManager_GameResult::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    fields.Optional("fxKey_victory", fxKey_victory);
    fields.Optional("fxKey_defeat", fxKey_defeat);
    fields.Optional("fxKey_draw", fxKey_draw);
    fields.Optional("fxSpawnLocalPos", fxSpawnLocalPos);
    fields.Optional("bgmKey_victory", bgmKey_victory);
    fields.Optional("bgmKey_defeat", bgmKey_defeat);
    fields.Optional("bgmKey_draw", bgmKey_draw);
    // The button, score label, frame image, arrows and marks are used without a null test, so they
    // must stay required.
    fields.Required("rankScoreIcon", rankScoreIcon);
    fields.Required("rankScoreTxt", rankScoreTxt);
    fields.Required("okBtn", okBtn);
    fields.Required("gameResultFrame", gameResultFrame);
    fields.Required("gameResultFrame_Win", gameResultFrame_Win);
    fields.Required("gameResultFrame_Lose", gameResultFrame_Lose);
    fields.Required("gameResultFrame_Draw", gameResultFrame_Draw);
    fields.Required("arrowUp", arrowUp);
    fields.Required("arrowDown", arrowDown);
    fields.Required("noReward", noReward);
    fields.Required("newTrophy", newTrophy);
}

void UIManager_GameResult::OnWake() {
    okBtn->OnClickEvent.Add(this, &UIManager_GameResult::CallReturnToLobby);
}

void UIManager_GameResult::OnEnable() {
    // The match display is switched off while the result shows, which also runs its OnDisable and
    // so stops its routines.
    if (const Ref<UIManager_InGame> match = UIManagerBase::GetManager<UIManager_InGame>()) {
        match->GetObject()->SetActive(false);
    }
    if (const Ref<Canvas> canvas = FindComponent<Canvas>()) canvas->SetCamera(Camera::Main());
    const Ref<PlayerInfo> mine = PlayerInfo::GetPlayerInfo(PlayerInfo::GetMyFieldType());
    myPlayerField = mine ? mine->Field() : nullptr;
    // This comes before the new effect is spawned, since the assignment below would lose the only
    // reference to an earlier one.
    DiscardResultFx();

    const EGameResult result = myPlayerField ? myPlayerField->gameResult : EGameResult::NONE;
    const std::string* sound = nullptr;
    const std::string* effect = nullptr;
    Ref<Sprite> frame;
    // Only win, loss and draw are stored as they are. With no player field, or with another value,
    // NONE goes to the user data and the tracking, and no sound, effect or frame is chosen.
    EGameResult stored = result;
    switch (result) {
        case EGameResult::WIN:
            sound = &bgmKey_victory;
            effect = &fxKey_victory;
            frame = gameResultFrame_Win;
            break;
        case EGameResult::LOSE:
            sound = &bgmKey_defeat;
            effect = &fxKey_defeat;
            frame = gameResultFrame_Lose;
            break;
        case EGameResult::DRAW:
            sound = &bgmKey_draw;
            effect = &fxKey_draw;
            frame = gameResultFrame_Draw;
            break;
        default:
            Log::Error("{0} : the result {1} is none of win, loss and draw", ClassName(), static_cast<int>(result));
            stored = EGameResult::NONE;
            break;
    }
    if (sound && !sound->empty()) SoundManager::PlayUISfx(*sound, false, kResultSoundVolume);
    if (effect) resultFx = SpawnMaster::SpawnEffect(*effect, Vec3(0));
    if (frame) gameResultFrame->SetSprite(frame);

    UserInfo& user = UserInfo::Instance();
    user.lastGameResult = stored;
    const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance();
    // The stored type comes from the network layer, while the layout further down asks the game
    // manager; either falls back to NONE when its source is absent.
    user.lastMatchType = network && network->NetworkLayer ? network->NetworkLayer->matchType() : EMatchType::NONE;
    EventTrackingHelper::RecordTodayMatchResult(user.lastMatchType, stored);

    if (resultFx) {
        if (const Ref<Camera> camera = Camera::Main()) {
            // As a child of the camera the effect keeps its place on the screen. The position is
            // set after the parent because it is local to the camera.
            resultFx->SetParent(camera->GetObject());
            resultFx->SetLocalPosition(fxSpawnLocalPos);
        }
    }

    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const EMatchType matchType = root ? root->MatchType() : EMatchType::NONE;
    Log::Info("Result MatchType({0})", matchType);
    switch (matchType) {
        case EMatchType::PERSONAL:
        case EMatchType::PERSONAL_AI: SetPersonalMatchRewardsUI(); break;
        case EMatchType::FRIENDSHIP: SetFriendMatchRewardUI(); break;
        case EMatchType::TUTORIAL: SetToturialMatchRewardsUI(); break;
        default:
            Log::Info("UIManager_GameResult : {0} Match의 보상 내용 출력은 아직 구현되지 않았습니다.", matchType);
            break;
    }
}

void UIManager_GameResult::OnDisable() {
    DiscardResultFx();
}

void UIManager_GameResult::DiscardResultFx() {
    if (resultFx) ObjectPool::Destroy(resultFx, "");
    resultFx = nullptr;
}

// Derived from the label's own font size, so the change keeps its step below the score: with a
// font size of 40 it is written at 34.
int UIManager_GameResult::ChangeSize() const {
    return rankScoreTxt->FontSize() - kChangeSizeStep;
}

// Meant for a change above zero, as the plus sign is part of the text: score 1200 and change 25
// read 1200(+25). The change is not added to the score here.
void UIManager_GameResult::SetGainLine(int score, int change) {
    rankScoreTxt->SetText(Format("{0}<color=#FFF798FF><size={1}>(+{2})</size></color>", score, ChangeSize(), change));
}

// No sign is written in the text, because a negative number brings its own: 1200 and -15 read
// 1200(-15).
void UIManager_GameResult::SetLossLine(int score, int change) {
    rankScoreTxt->SetText(Format("{0}<color=#FF4F4FFF><size={1}>({2})</size></color>", score, ChangeSize(), change));
}

void UIManager_GameResult::SetUnchangedLine(int score) {
    rankScoreTxt->SetText(Format("{0}<color=#FFF798FF><size={1}>(+0)</size></color>", score, ChangeSize()));
}

void UIManager_GameResult::ShowArrows(bool up, bool down) {
    arrowUp->SetActive(up);
    arrowDown->SetActive(down);
}

void UIManager_GameResult::ShowTrophy(bool isNew) {
    newTrophy->SetActive(isNew);
    noReward->SetActive(!isNew);
}

// Unset reward data ends the method and leaves the rank line, arrows and marks untouched. Data
// that is set but empty is only logged; it then finds no rank record and shows the unchanged line.
void UIManager_GameResult::SetPersonalMatchRewardsUI() {
    const Ref<PlayerInfo> mine = PlayerInfo::GetMyPlayerInfoAtClient();
    if (!mine || !mine->IsRewardDatasSet()) {
        return Log::Info("{0} : {1},  RewardData is null reference", ClassName(), "SetPersonalMatchRewardsUI");
    }
    if (mine->RewardDatas().empty()) {
        Log::Info("{0} : {1}, Length of RewardDatas is zero", ClassName(), "SetPersonalMatchRewardsUI");
    }
    const int score = SeasonRankScore();
    rankScoreIcon->GetObject()->SetActive(true);

    // Stays empty both when there is no rank record and when its contents do not parse as a whole
    // number. Either case ends in the same display as a change of zero.
    std::optional<int> change;
    if (const auto record =
            CS_Reward::RewardData::TryGetRewardDataByType(mine->RewardDatas(), ERewardType::RANK_SCORE)) {
        change = record->TryParseRewardContents<int>();
    }
    if (!change) {
        Log::Info("{0} : {1}, RewardData(ERewardType.RANK_SCORE) is not found.", ClassName(),
                  "SetPersonalMatchRewardsUI");
    }
    if (change && *change > 0) {
        SetGainLine(score, *change);
        ShowArrows(true, false);
    } else if (change && *change < 0) {
        SetLossLine(score, *change);
        ShowArrows(false, true);
    } else {
        SetUnchangedLine(score);
        ShowArrows(false, false);
    }
    // The trophy depends on the win alone, not on the rewards or the score change.
    ShowTrophy(myPlayerField && myPlayerField->gameResult == EGameResult::WIN);
}

// Shows the season score with a change of zero and no trophy, whatever the result was.
void UIManager_GameResult::SetFriendMatchRewardUI() {
    rankScoreIcon->GetObject()->SetActive(true);
    SetUnchangedLine(SeasonRankScore());
    ShowArrows(false, false);
    ShowTrophy(false);
}

// Neither the season score nor the result is read: the line shows zero with no change, and the
// trophy is shown.
void UIManager_GameResult::SetToturialMatchRewardsUI() {
    rankScoreIcon->GetObject()->SetActive(true);
    SetUnchangedLine(0);
    ShowArrows(false, false);
    ShowTrophy(true);
}

// The first test drops a click made while a request is running, so that the return is not queued
// twice. A tutorial stops its host and goes straight to the lobby; other matches stop the client
// and go through the request queue.
void UIManager_GameResult::CallReturnToLobby() {
    if (NetworkManager::IsRequesting()) {
        return Log::Info("{0} : {1}, NetworkManager is requesting..", ClassName(), "CallReturnToLobby");
    }
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance();
    if (root && root->MatchType() == EMatchType::TUTORIAL) {
        if (network) network->StopNetHost();
        root->ReturnGameLobby();
        return;
    }
    if (network) network->StopNetClient();
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    // Both steps are queued before the queue is invoked, and their order matters: the matching
    // entry is removed under the waiting display, which the second step closes before leaving.
    // They look the managers up again because they may run after this call has returned.
    hub->EnqueueNA([] {
        OpenRequestWait();
        if (const Ref<NetworkManager> current = NetworkManager::Instance()) {
            current->CommonRequester()->Ingame_RemoveMatchingInfo(UserInfo::Instance().Id, /*isCount=*/true);
        }
    });
    hub->EnqueueNA([] {
        CloseRequestWait();
        if (const Ref<GameManagerBase> current = GameManagerBase::Instance()) current->ReturnGameLobby();
    });
    hub->InvokeNA();
}

}  // namespace duelgate
