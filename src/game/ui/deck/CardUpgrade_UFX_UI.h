#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/battle/units/UnitData.h"
#include "game/core/ECardClass.h"
#include "game/ui/deck/CardSkillUIData.h"
#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class CardInfoUI;
class Image;
class Label;
class ParticleEmitter;
class UIFx_Switch;
class UiRect;
struct UICardData;

/// One row of the upgrade screen: a value before and after, or a changed skill.
class CardUpgrade_Abillity_UI : public UIBase {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;
    void ShowUpgrade();
    void SkipOpen();
    void ResetAllTrigger();

private:
    bool isSkill = false;
    Ref<Animator> animator;
    std::vector<Ref<Object>> activateGobjsOnClose;
    std::vector<Ref<Object>> disableGobjsOnClose;
};

/// The screen that celebrates an upgrade: the card comes in, the gauge drains the pieces used, the face turns to the
/// new level and the rows of old and new values open one after another. A tap skips the rest of a stage; a touch at
/// the end closes it.
class CardUpgrade_UFX_UI : public UIBase, public PointerClickHandler {
public:
    static constexpr std::string_view kName = "CardUpgradeUI";
    static constexpr int kRows = 5;
    using Action = std::function<void()>;

    void Describe(Fields& fields) override;

    void SetUnitCardData(const UICardData& card, const CharacterData& curLv, const CharacterData& nxtLv,
                         std::optional<CardSkillUIData> skill1, std::optional<CardSkillUIData> skill2, int newCurLv,
                         int newNxtLv, Action onClose);
    void SetSpellCardData(const UICardData& card, int newCurLv, int newNxtLv, Action onClose);

    void Open() override;
    void Close() override;
    void OnPointerClick(const PointerEvent&) override { isSkipped = true; }
    void Counting();
    void ResetAllTriggers();
    static Color GetCardClassColor(ECardClass cardClass);

    bool isPlaying = false;
    bool IsSpell() const { return isSpell; }
    int CurLv() const { return curLv; }
    int NxtLv() const { return nxtLv; }
    Ref<CardInfoUI> CardInfo() const { return cardInfo; }
    Ref<Label> PieceCountText() const { return pieceCountText; }
    bool IsEndCounting() const { return isEndCounting; }

private:
    void StoreCard(const UICardData& card, int newCurLv, int newNxtLv, Action onClose, bool spell);
    void Tint(ECardClass cardClass);
    Routine OpenProc();
    /// Counts down the timer frame by frame, and ends early at a tap.
    Routine Wait(float seconds, bool skippable);
    void Row(int index, bool open);

    Ref<Animator> animator;
    Ref<UiRect> rtf_fore100;
    Ref<CardInfoUI> cardInfo;
    Ref<UIFx_Switch> ufxCard;
    Ref<Object> noticeLabel;
    Ref<Object> abillityGroup;
    Ref<Image> haveCountBar;
    Ref<Label> pieceCountText;
    std::vector<Ref<CardUpgrade_Abillity_UI>> abillityUIs;
    Ref<Label> curLvTxt, nxtLvTxt, curHpTxt, nxtHpTxt, curDmgTxt, nxtDmgTxt;
    Ref<Label> curSpellTxt, curSpellTitleTxt, nxtSpellTxt, nxtSpellTitleTxt;
    Ref<Image> skill1Img, skill2Img;
    /// Shown in the skills row while no skill changes, so that the row never stands empty.
    Ref<Label> unchangedSkillsText;
    std::vector<Ref<ParticleEmitter>> particles;
    Ref<ParticleEmitter> haloEffect, tinySparkles;

    bool isSkipped = false;
    bool isEndCounting = false;
    int step = -1;
    int abillityStep = 0;
    float timer = 0;
    bool isSpell = false;
    int curLv = 1;
    int nxtLv = 2;
    std::shared_ptr<UICardData> carddata;
    Action onCloseCallback;
    std::optional<CharacterData> curLvCharData, nxtLvCharData;
    std::optional<CardSkillUIData> skill1Data, skill2Data;
};

}  // namespace duelgate
