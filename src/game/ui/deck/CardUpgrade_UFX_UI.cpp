/*
 * Plays the card upgrade sequence: the card at its old level, a gauge that drains the consumed
 * pieces, then rows that open and show their gains. SetUnitCardData or SetSpellCardData must fill
 * the screen before Open, which starts OpenProc as a routine. That routine drives everything
 * through animator triggers and timed waits, and ends by calling Close. The flag isSkipped links
 * it to input: the routine only clears and reads it, and a set flag cuts the current stage short.
 * Close gives back the callback and the stored card, so each showing needs a new Set call.
 */
#include "game/ui/deck/CardUpgrade_UFX_UI.h"

#include <algorithm>
#include <cmath>

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UICardData.h"
#include "game/fx/UIFx_Switch.h"
#include "game/lobby/data/UserInfo.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/MyCardInfoPopUpUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(CardUpgrade_Abillity_UI);
REGISTER_COMPONENT(CardUpgrade_UFX_UI);

namespace {

constexpr std::string_view kTriggers[] = {"Open", "Idle", "GaugeOpen", "GaugeIdle", "GaugeCount"};
// Indices into abillityUIs, in the order the rows appear. Units and spells share rows 0 and 4;
// rows 1 and 2 are for units only and row 3 for spells only.
constexpr int kUnitRows[] = {0, 1, 2, 4};
constexpr int kSpellRows[] = {0, 3, 4};
constexpr float kFirstRowSeconds = 0.6f;
constexpr float kRowSeconds = 0.2f;
constexpr float kNoticeSeconds = 0.6f;

void SetLabel(const Ref<Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// A missing skill hides the image's parent, not just the image, so whatever else sits under that
// parent disappears with it.
void ShowSkill(const Ref<Image>& image, const std::optional<CardSkillUIData>& skill) {
    if (!image) return;
    const Ref<Object> holder = image->GetObject()->Parent();
    if (holder) holder->SetActive(skill.has_value());
    image->SetSprite(skill ? skill->icon : nullptr);
}

}  // namespace

// --- A row.

void CardUpgrade_Abillity_UI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("isSkill", isSkill);
    fields.Optional("animator", animator);
    fields.Optional("activateGobjsOnClose", activateGobjsOnClose);
    fields.Optional("disableGobjsOnClose", disableGobjsOnClose);
}

void CardUpgrade_Abillity_UI::Open() {
    if (animator) animator->SetFlag("isSkill", isSkill);
    UIBase::Open();
}

void CardUpgrade_Abillity_UI::ShowUpgrade() {
    if (!animator) return;
    animator->SetFlag("isSkill", isSkill);
    animator->Trigger("up");
}

// Jumps to the resting pose. The trigger is chosen by the isSkill member and not by the animator's
// flag, so it still works right after ResetAllTrigger has lowered that flag.
void CardUpgrade_Abillity_UI::SkipOpen() {
    if (animator) animator->Trigger(isSkill ? "idleSkill" : "openIdle");
}

void CardUpgrade_Abillity_UI::ResetAllTrigger() {
    if (!animator) return;
    animator->SetFlag("isSkill", false);
    for (const std::string_view trigger : {"up", "idleSkill", "openIdle"}) animator->ClearTrigger(trigger);
}

// Puts the listed objects back to their starting visibility and to scale 1, so the next Open does
// not begin from whatever the last animation left behind.
void CardUpgrade_Abillity_UI::Close() {
    for (const Ref<Object>& shown : activateGobjsOnClose) {
        if (!shown) continue;
        shown->SetActive(true);
        shown->SetLocalScale(1);
    }
    for (const Ref<Object>& hidden : disableGobjsOnClose) {
        if (!hidden) continue;
        hidden->SetActive(false);
        hidden->SetLocalScale(1);
    }
    UIBase::Close();
}

// --- The screen.

void CardUpgrade_UFX_UI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animator", animator);
    fields.Optional("rtf_fore100", rtf_fore100);
    fields.Required("cardInfo", cardInfo);
    fields.Optional("ufxCard", ufxCard);
    fields.Optional("noticeLabel", noticeLabel);
    fields.Optional("abillityGroup", abillityGroup);
    fields.Optional("haveCountBar", haveCountBar);
    fields.Optional("pieceCountText", pieceCountText);
    fields.Optional("abillityUIs", abillityUIs);
    fields.Optional("curLvTxt", curLvTxt);
    fields.Optional("nxtLvTxt", nxtLvTxt);
    fields.Optional("curHpTxt", curHpTxt);
    fields.Optional("nxtHpTxt", nxtHpTxt);
    fields.Optional("curDmgTxt", curDmgTxt);
    fields.Optional("nxtDmgTxt", nxtDmgTxt);
    fields.Optional("curSpellTxt", curSpellTxt);
    fields.Optional("curSpellTitleTxt", curSpellTitleTxt);
    fields.Optional("nxtSpellTxt", nxtSpellTxt);
    fields.Optional("nxtSpellTitleTxt", nxtSpellTitleTxt);
    fields.Optional("skill1Img", skill1Img);
    fields.Optional("skill2Img", skill2Img);
    fields.Optional("unchangedSkillsText", unchangedSkillsText);
    fields.Optional("particles", particles);
    fields.Optional("haloEffect", haloEffect);
    fields.Optional("tinySparkles", tinySparkles);
}

// Normal and Rare share one color. A value outside the enum is logged and gives white, so the
// caller can tint without a check.
Color CardUpgrade_UFX_UI::GetCardClassColor(ECardClass cardClass) {
    switch (cardClass) {
        case ECardClass::ECardClass_Normal:
        case ECardClass::ECardClass_Rare: return {0, 0.7f, 1, 1};
        case ECardClass::ECardClass_Hero: return {0.8f, 0.11f, 0.93f, 1};
        case ECardClass::ECardClass_Legend: return {1, 0.64f, 0.145f, 1};
    }
    Log::Error("[Error] {0} : {1} another type card Class {2}", "CardUpgrade_UFX_UI", "GetCardClassColor",
               static_cast<int>(cardClass));
    return {1, 1, 1, 1};
}

// The part common to units and spells. It shows the card at its old level with a count of 0;
// OpenProc swaps in the new level once the gauge is empty. cardInfo is a required field, hence no
// null check.
void CardUpgrade_UFX_UI::StoreCard(const UICardData& card, int newCurLv, int newNxtLv, Action onClose, bool spell) {
    carddata = std::make_shared<UICardData>(card);
    onCloseCallback = std::move(onClose);
    curLv = newCurLv;
    nxtLv = newNxtLv;
    isSpell = spell;
    cardInfo->SetData(card, 0, false, curLv, CardInfoUI::EStyle::Deck);
    cardInfo->Open();
    SetLabel(curLvTxt, Format("Level{0}", curLv));
    SetLabel(nxtLvTxt, Format("Level{0}", nxtLv));
    Tint(card.cardClass);
}

void CardUpgrade_UFX_UI::Tint(ECardClass cardClass) {
    const Color color = GetCardClassColor(cardClass);
    for (const Ref<ParticleEmitter>& emitter : particles) {
        if (emitter) emitter->Settings().color = ColorRamp(color);
    }
    const bool isHigh = cardClass == ECardClass::ECardClass_Hero || cardClass == ECardClass::ECardClass_Legend;
    for (const Ref<ParticleEmitter>& effect : {haloEffect, tinySparkles}) {
        if (!effect) continue;
        // Activated before Play, so the emitter is already active when it starts. Normal and Rare
        // cards switch both effects off, which matters when the screen last showed a higher class.
        effect->SetActive(isHigh);
        isHigh ? effect->Play() : effect->Stop();
    }
}

void CardUpgrade_UFX_UI::SetUnitCardData(const UICardData& card, const CharacterData& curLvData,
                                         const CharacterData& nxtLvData, std::optional<CardSkillUIData> skill1,
                                         std::optional<CardSkillUIData> skill2, int newCurLv, int newNxtLv,
                                         Action onClose) {
    StoreCard(card, newCurLv, newNxtLv, std::move(onClose), false);
    curLvCharData = curLvData;
    nxtLvCharData = nxtLvData;
    skill1Data = std::move(skill1);
    skill2Data = std::move(skill2);
    SetLabel(curHpTxt, ToText(curLvData.hp));
    SetLabel(nxtHpTxt, ToText(nxtLvData.hp));
    SetLabel(curDmgTxt, ToText(curLvData.Damage));
    SetLabel(nxtDmgTxt, ToText(nxtLvData.Damage));
    ShowSkill(skill1Img, skill1Data);
    ShowSkill(skill2Img, skill2Data);
    // The notice for unchanged skills appears only when both slots are empty; one changed skill is
    // enough to hide it.
    if (unchangedSkillsText) unchangedSkillsText->SetActive(!skill1Data && !skill2Data);
}

void CardUpgrade_UFX_UI::SetSpellCardData(const UICardData& card, int newCurLv, int newNxtLv, Action onClose) {
    StoreCard(card, newCurLv, newNxtLv, std::move(onClose), true);
    // The same labels and images serve units too, so the values of a previously shown unit are
    // blanked here and its skill holders hidden below.
    for (const Ref<Label>& label : {curHpTxt, nxtHpTxt, curDmgTxt, nxtDmgTxt}) SetLabel(label, "");
    const std::string title = GlobalGameData::GetSpellUpgradeTargetTitleText(card.cardNo);
    SetLabel(curSpellTitleTxt, title);
    SetLabel(nxtSpellTitleTxt, title);
    SetLabel(curSpellTxt, GlobalGameData::GetSpellUpgradeValueText(card.cardNo, curLv));
    SetLabel(nxtSpellTxt, GlobalGameData::GetSpellUpgradeValueText(card.cardNo, nxtLv));
    for (const Ref<Image>& image : {skill1Img, skill2Img}) {
        if (!image) continue;
        if (const Ref<Object> holder = image->GetObject()->Parent()) holder->SetActive(false);
        image->SetSprite(ResourceManager::Instance().defaultSprite);
    }
    if (unchangedSkillsText) unchangedSkillsText->SetActive(true);
}

void CardUpgrade_UFX_UI::Open() {
    // Until the tutorial is complete, the lobby's pointing hand may be showing, so it is closed
    // before this screen appears.
    if (!UserInfo::Instance().isCompletedAllTutorial()) {
        if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
            if (const Ref<HandUI> hand = lobby->LobbyHandUI()) hand->Close();
        }
    }
    UIBase::Open();
    if (ufxCard) ufxCard->On();
    isPlaying = true;
    step = 0;
    abillityStep = 0;
    StartRoutine(OpenProc());
}

void CardUpgrade_UFX_UI::Close() {
    // The member is emptied before the call, so a callback that closes this screen again does not
    // run twice. It also runs before the card data is dropped below.
    if (const Action callback = std::exchange(onCloseCallback, {})) callback();
    cardInfo->Close();
    if (noticeLabel) noticeLabel->SetActive(false);
    if (ufxCard) ufxCard->Off();
    timer = 0;
    isPlaying = false;
    for (const Ref<CardUpgrade_Abillity_UI>& row : abillityUIs) {
        if (row) row->Close();
    }
    if (abillityGroup) abillityGroup->SetActive(false);
    if (rtf_fore100) rtf_fore100->GetObject()->SetActive(false);
    carddata = nullptr;
    curLvCharData.reset();
    nxtLvCharData.reset();
    skill1Data.reset();
    skill2Data.reset();
    step = -1;
    StopAllRoutines();
    UIBase::Close();
    // At this tutorial step the card pop-up is closed as well and the lobby's tutorial UI is set
    // again; this comes last, when this screen is already closed.
    if (UserInfo::Instance().tutorialFlag == static_cast<int>(ETutorialStep::Lobby2)) {
        if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
            if (lobby->MyCardInfoPopUp()) lobby->MyCardInfoPopUp()->Close();
            lobby->SetTutorialUI();
        }
    }
}

void CardUpgrade_UFX_UI::ResetAllTriggers() {
    if (!animator) return;
    for (const std::string_view trigger : kTriggers) animator->ClearTrigger(trigger);
}

// Pending triggers are cleared first, so a caller that wants another trigger to follow must set it
// after this call.
void CardUpgrade_UFX_UI::Counting() {
    ResetAllTriggers();
    if (animator) animator->Trigger("GaugeCount");
}

// The remaining time lives in a member, so two waits must not overlap. If the skip flag is already
// set, a skippable wait returns without giving up a frame.
Routine CardUpgrade_UFX_UI::Wait(float seconds, bool skippable) {
    timer = seconds;
    while (timer > 0) {
        if (skippable && isSkipped) co_return;
        co_await NextFrame();
        timer -= Clock::Delta();
    }
}

// A missing row is passed over, so a template may have fewer rows. During a skip the row is still
// opened or raised, then its triggers are cleared and it goes straight to its resting pose.
void CardUpgrade_UFX_UI::Row(int index, bool open) {
    if (index >= static_cast<int>(abillityUIs.size()) || !abillityUIs[index]) return;
    const Ref<CardUpgrade_Abillity_UI> row = abillityUIs[index];
    open ? row->Open() : row->ShowUpgrade();
    if (isSkipped) {
        row->ResetAllTrigger();
        row->SkipOpen();
    }
}

Routine CardUpgrade_UFX_UI::OpenProc() {
    // Stage 1, the card.
    Log::Info("##################CardUpgrade OpenProc courutine");
    ResetAllTriggers();
    isPlaying = true;
    isEndCounting = false;
    isSkipped = false;
    if (rtf_fore100) rtf_fore100->GetObject()->SetActive(true);
    if (abillityGroup) abillityGroup->SetActive(true);
    if (animator) animator->Trigger("Open");
    co_await Wait(1, true);
    if (isSkipped) {
        ResetAllTriggers();
        if (ufxCard) ufxCard->Off();
        if (animator) animator->Trigger("Idle");
    }

    // The pieces that this upgrade used, looked up at the old level; 0 without a card, which
    // leaves the gauge loop with nothing to do.
    const int consumed = carddata ? GlobalGameData::GetCardUpgradePiece(carddata->cardClass, curLv) : 0;
    float count = static_cast<float>(consumed);
    SetLabel(pieceCountText, Format("{0}/{1}", consumed, consumed));
    if (haveCountBar) haveCountBar->SetFillAmount(1);
    co_await NextFrame();

    // Stage 2, the gauge.
    isSkipped = false;
    if (animator) animator->Trigger("GaugeOpen");
    co_await Wait(1, true);
    if (isSkipped) {
        ResetAllTriggers();
        if (animator) animator->Trigger("GaugeIdle");
    }
    // The rate is in pieces per second, so the gauge drains in about one second, or half a second
    // for a single piece. A tick is the number of pieces between two "GaugeCount" triggers. With
    // 20 pieces the rate is 20 and the tick 5, giving triggers at 15, 10, 5 and 0; with 10 pieces
    // the tick is 4, giving triggers at 6 and 2.
    const float rate = consumed < 2 ? 2.0f * static_cast<float>(consumed) : static_cast<float>(consumed);
    const float tick = rate < 5 ? rate : std::max(4.0f, rate / 4);
    float threshold = count - tick;
    while (count > 0 && !isSkipped) {
        count = std::max(0.0f, count - Clock::Delta() * rate);
        SetLabel(pieceCountText, Format("{0}/{1}", static_cast<int>(count), consumed));
        if (haveCountBar) haveCountBar->SetFillAmount(consumed > 0 ? count / static_cast<float>(consumed) : 0);
        if (count <= threshold) {
            threshold -= tick;
            Counting();
        }
        if (count > 0) co_await NextFrame();
    }
    // This final count also runs after a skip. It must precede "GaugeIdle", because Counting
    // clears all of the screen's triggers and would wipe that one.
    Counting();
    if (animator) animator->Trigger("GaugeIdle");
    // The face changes to the new level only now, when the gauge has emptied.
    if (carddata) cardInfo->SetData(*carddata, 0, false, nxtLv, CardInfoUI::EStyle::Deck);
    SetLabel(pieceCountText, Format("{0}/{1}", 0, consumed));
    if (haveCountBar) haveCountBar->SetFillAmount(0);
    isEndCounting = true;
    co_await NextFrame();

    // Stage 3, the rows.
    isSkipped = false;
    // The two arrays differ in length, so both are turned into spans of one type for the choice.
    // They are constants at namespace scope and stay valid across the waits.
    const std::span<const int> rows = isSpell ? std::span<const int>(kSpellRows) : std::span<const int>(kUnitRows);
    // First pass: the rows open one after another, the first held for 0.6 seconds and the others
    // for 0.2. A skip stays set through both passes, so the remaining rows follow without waiting.
    for (size_t index = 0; index < rows.size(); ++index) {
        Row(rows[index], true);
        if (!isSkipped) co_await Wait(index == 0 ? kFirstRowSeconds : kRowSeconds, true);
    }
    // Second pass: each row shows its gain. It visits every row again, so a skip during the first
    // pass also settles the rows that had opened normally. Unskipped, both passes take about 2
    // seconds for a unit and 1.6 for a spell.
    for (const int row : rows) {
        Row(row, false);
        if (!isSkipped) co_await Wait(kRowSeconds, true);
    }

    // The end: a touch closes it.
    if (noticeLabel) noticeLabel->SetActive(true);
    isPlaying = false;
    co_await Seconds(kNoticeSeconds);
    // Touches made during the 0.6 second pause are thrown away, so a late attempt to skip does not
    // close the result before it can be read.
    isSkipped = false;
    co_await Until([this] { return isSkipped; });
    // Close stops all routines of this screen, this one included, so it has to remain the last
    // statement.
    Close();
}

}  // namespace duelgate
