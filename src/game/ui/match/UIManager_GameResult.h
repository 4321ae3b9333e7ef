#pragma once

#include <string>

#include "game/ui/framework/UIManagerBase.h"

namespace duelgate {

class CustomButton;
class Image;
class Label;
class PlayerField;
class Sprite;

/// The result screen, which the scene "GameResult" lays over the match when it ends: the local side's result with an
/// effect, a sound and a frame, the rank score with the change that the match brought, and a trophy or no-reward mark.
/// Its confirm button takes the player back to the lobby, telling the backend first that the match is over for them
/// (except after the tutorial, which the device hosts itself).
class UIManager_GameResult : public UIManagerBase {
public:
    void Describe(Fields& fields) override;

    void CallReturnToLobby();
    void SetPersonalMatchRewardsUI();
    void SetFriendMatchRewardUI();
    void SetToturialMatchRewardsUI();

    Ref<Object> ResultFx() const { return resultFx; }
    Ref<Label> RankScoreTxt() const { return rankScoreTxt; }

protected:
    // Replaces the base's wake step: this manager registers no screens by name.
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The rank line: S, then the change D, in a smaller size F.
    void SetGainLine(int score, int change);
    void SetLossLine(int score, int change);
    void SetUnchangedLine(int score);
    int ChangeSize() const;
    void ShowArrows(bool up, bool down);
    void ShowTrophy(bool isNew);
    void DiscardResultFx();

    std::string fxKey_victory;
    std::string fxKey_defeat;
    std::string fxKey_draw;
    Vec3 fxSpawnLocalPos{};
    std::string bgmKey_victory;
    std::string bgmKey_defeat;
    std::string bgmKey_draw;
    Ref<Image> rankScoreIcon;
    Ref<Label> rankScoreTxt;
    Ref<CustomButton> okBtn;
    Ref<PlayerField> myPlayerField;
    Ref<Object> resultFx;
    Ref<Image> gameResultFrame;
    Ref<Sprite> gameResultFrame_Win;
    Ref<Sprite> gameResultFrame_Lose;
    Ref<Sprite> gameResultFrame_Draw;
    Ref<Object> arrowUp;
    Ref<Object> arrowDown;
    Ref<Object> noReward;
    Ref<Object> newTrophy;
};

}  // namespace duelgate
