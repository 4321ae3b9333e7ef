#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/lobby/data/CS_Reward.h"
#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Image;
class Label;
class Sprite;

/// The arrow of a growth quest's row: its active picture shows while the row's reward is reached and not yet taken,
/// and it pulses while it is enabled and active.
class AQItemUI_Arrow : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(std::string newQuestNo) { questNo = std::move(newQuestNo); }
    void Play();
    void Stop();

    bool IsPlay() const { return isPlay; }
    const std::string& QuestNo() const { return questNo; }

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    void ShowSprite(int index);
    Routine Pulse();

    Curve animationCurveX;
    Curve animationCurveY;
    float targetTime = 1;
    Ref<Image> arrowImage;
    std::vector<Ref<Sprite>> arrowSprites;
    Ref<UiRect> arrowRtf;
    std::string questNo;
    bool isPlay = false;
    float elapsedTime = 0;
};

/// The reward of one growth quest inside its row: gold or gems, a card, pieces, a box or an emoticon. It greys itself
/// with a check mark once the reward was taken, can pulse a highlight frame, grows a little while pressed, and passes
/// presses and taps on to its row.
class RewardItemUIBase : public UIBase, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    static constexpr float kEffectCycleSeconds = 0.7f;
    static constexpr Color kTakenColor{0.45f, 0.45f, 0.45f, 1};

    void Describe(Fields& fields) override;

    /// The template of a reward type's cell; none for a type without one.
    static std::optional<std::string_view> TemplateOf(ERewardType type);

    /// Spawns the cell of a reward under a row, or logs why there is none.
    static Ref<RewardItemUIBase> Create(Ref<UIBase> row, Ref<AQItemUI_Arrow> arrow,
                                        const CS_Reward::RewardData& reward);

    virtual void SetData(Ref<UIBase> row, Ref<AQItemUI_Arrow> arrow, CS_Reward::RewardData reward);

    /// The taken look, then the kind's content.
    virtual void UpdateUI(bool isConfirmed);

    void ActiveEffectFrame(bool on);
    void ActiveArrowItem(bool on);
    void ChangeUIColor(const std::vector<Ref<Image>>& images, Color color);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    const CS_Reward::RewardData& RewardData() const { return rewardData; }
    Ref<Label> ContentText() const { return contentText; }
    Ref<Image> EffectFrame() const { return effectFrame; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The kind's own picture and text.
    virtual void UpdateContent() {}
    void LogParseFail(std::string_view operation) const;

    Ref<UIBase> parentItemUI;
    Ref<AQItemUI_Arrow> arrowItemUI;
    CS_Reward::RewardData rewardData;
    Ref<Image> effectFrame;
    Ref<Image> checkIcon;
    std::vector<Ref<Image>> contentImages;
    Ref<Label> contentText;
    Curve effectAc;
    Ref<UiRect> baseRtf;
    bool isPlay = false;
    RoutineHandle cor_effectFrameAnim;
    Vec3 originScale{1};
    Vec3 additiveScale{0.04f, 0.04f, 0};

private:
    void RestartPulse();
    Routine EffectFramePulse();
};

class RewardItemUI_Money : public RewardItemUIBase {
public:
    void Describe(Fields& fields) override;

protected:
    void UpdateContent() override;

private:
    Ref<Image> itemImage;
};

class RewardItemUI_Card : public RewardItemUIBase {
public:
    void Describe(Fields& fields) override;

protected:
    void UpdateContent() override;

private:
    Ref<Image> cardFrameImage;
};

class RewardItemUI_Piece : public RewardItemUIBase {
public:
    void Describe(Fields& fields) override;

protected:
    void UpdateContent() override;

private:
    Ref<Image> pieceFrameImage;
};

class RewardItemUI_Box : public RewardItemUIBase {
public:
    void Describe(Fields& fields) override;

protected:
    void UpdateContent() override;

private:
    Ref<Image> boxImage;
};

}  // namespace duelgate
