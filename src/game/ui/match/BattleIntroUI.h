#pragma once

#include <string>
#include <vector>

#include "game/core/ERankRating.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Image;
class Label;

/// The match's intro screen on the overlay canvas, from the moment a match is found until it begins: both players, a
/// tip and the bar of the match's loading. It lives on the overlay canvas, so it outlasts the scenes in between.
/// While it shows it asks every 2 s whether the backend can be reached, and offers a restart after three failures in a
/// row.
class BattleIntroUI : public UIBase, public IForwardCanvasKey {
public:
    /// A player as the screen shows them.
    struct PlayerInfo {
        std::string nickname;
        std::string mainCardNo;
        ERankRating rankRating = ERankRating::BRONZE;
        int rankScore = 0;
    };

    static constexpr float kCheckSeconds = 2;
    /// Failures in a row after which the restart is offered.
    static constexpr int kFailuresBeforeRestart = 3;

    void Describe(Fields& fields) override;

    void SetPlayerInfo(PlayerInfo info, bool isMine);
    void Open() override;
    void Close() override;
    void SetMaxStep(int steps) { maxStep = steps; }
    /// The bar shows (step + value) / the step count; `value` is the progress within the step.
    void SetProgress(float value, int step);
    void CheckTokenResult(const std::string& answer);

    /// The background's size that covers the canvas: scaled, keeping its shape, until its short side passes the
    /// canvas by a tenth of its own size; unchanged when it covers the canvas already.
    static Vec2 CoverSize(Vec2 background, Vec2 canvas);

    Ref<Image> BackgroundImg() const { return backgroundImg; }
    const PlayerInfo& MyPlayerInfo() const { return myPlayerInfo; }
    const PlayerInfo& OtherPlayerInfo() const { return otherPlayerInfo; }
    int TokenCheckFailedCount() const { return tokenCheckFailedCount; }

protected:
    void OnWake() override;
    void OnFixedStep() override;

private:
    void LoadTips();
    void CoverCanvas();

    Ref<Label> MyPlayerText;
    Ref<Label> EnemyPlayerText;
    Ref<Image> myMainCardImage;
    Ref<Image> myRankMark;
    Ref<Label> myRankScoreTxt;
    Ref<Image> enemyMainCardImage;
    Ref<Image> enemyRankMark;
    Ref<Label> enemyRankScoreTxt;
    Ref<Label> loadingTxt;
    Ref<Image> loadingBar;
    Ref<Image> backgroundImg;
    PlayerInfo myPlayerInfo;
    PlayerInfo otherPlayerInfo;
    std::vector<std::string> tips;
    Ref<Object> defaultUI;
    int maxStep = 1;
    float delay = kCheckSeconds;
    float curTime = kCheckSeconds;  // So that the first check runs at the first step.
    int tokenCheckFailedCount = 0;
};

}  // namespace duelgate
