#pragma once

#include <memory>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Animator;
class Image;
class Label;
struct UICardData;

/// A card's face with its numbers: every card tile, card pop-up, upgrade screen and reward cell shows one. In the
/// inventory style the counts are the pieces against the next upgrade's need, with a bar; otherwise the copies.
class CardInfoUI : public UIBase {
public:
    NAMED_MEMBER_ENUM(EStyle, Inventory, Deck, Monster);

    /// What a legendary card that the player owns wears around its face.
    static constexpr std::string_view kLegendFrameFx = "UFX_CardFrame_Legend";

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

    /// Keeps the card and draws it.
    void SetData(const UICardData& data, int count, bool gray, int level, EStyle newStyle);

    void UpdateUI();

    /// The animator's "Upgrade".
    void ShowUpgradeEffect();
    void ResetAllTriggers();

    /// Counts the pieces or copies up from nothing; a template's animation event starts it.
    void PlayCountAnimation();

    EStyle Style() const { return style; }
    void SetStyle(EStyle newStyle) { style = newStyle; }
    int HaveCount() const { return haveCount; }
    int CardLevel() const { return cardLevel; }
    bool IsHaveCard() const { return !grayEffect; }
    bool OnAnimation() const { return onAnimation && anim; }
    bool IsPlayCountAnimation() const { return isPlayCountAnimation; }
    void SetPlayCountAnimation(bool playing) { isPlayCountAnimation = playing; }
    const std::shared_ptr<UICardData>& RefData() const { return refData; }
    Ref<Object> LegendFrameEff() const { return legendFrameEff; }

protected:
    void OnFrame() override;
    void OnDisable() override { isPlayCountAnimation = false; }

private:
    void UpdateLegendFrame();

    bool onAnimation = false;
    std::shared_ptr<UICardData> refData;
    int haveCount = 0;
    bool grayEffect = false;
    int cardLevel = 1;
    EStyle style = EStyle::Inventory;
    bool isPlayCountAnimation = false;
    float stepDelay = 0;
    int step = 0;
    float stepTimer = 0;

    Ref<Animator> anim;
    Ref<Image> cardImage;
    Ref<Image> cardFrame;
    Ref<Image> cardTypeImage;
    Ref<Label> cost;
    Ref<Label> levelTxt;
    Ref<Object> countGroup;
    Ref<Label> pieceHaveCountText;
    Ref<Label> cardHaveCountText;
    Ref<Image> countBarBg;
    Ref<Image> countBar;
    std::vector<Ref<Image>> images;
    Ref<Object> legendFrameEff;
};

}  // namespace duelgate
