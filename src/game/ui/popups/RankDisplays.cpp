/*
 * Draws a rank mark and the two displays built around it: an animated swap of an old mark for a
 * new one, and a pop-up. The mark keeps setting and drawing apart, so new data shows only at the
 * next UpdateUI or Open. The swap gives its particles their pictures as soon as it receives its
 * data; Play then starts a routine that draws the old rating on the nested mark, fires the
 * animator and draws the new rating partway through. Data therefore has to be set before Play and
 * before the pop-up opens.
 */
#include "game/ui/popups/RankDisplays.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

/// The sub-level change takes this long before the new mark shows; a change of tier, longer.
constexpr float kTierChangeSeconds = 0.6f;
constexpr float kStepChangeSeconds = 0.05f;

// The emitters are optional fields, so a missing one is passed over and the rest still get their
// pictures.
void ShowPicture(Ref<ParticleEmitter> emitter, Ref<Sprite> sprite) {
    if (emitter) emitter->Settings().sprite = sprite;
}

}  // namespace

REGISTER_COMPONENT(RankItemUI);
REGISTER_COMPONENT(RankUpdateUI_New);
REGISTER_COMPONENT(RankUpdatePopUpUI);

// --- The mark.

void RankItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("rankPanelImage", rankPanelImage);
    fields.Required("rankMarkImage", rankMarkImage);
    fields.Optional("scoreText", scoreText);
}

void RankItemUI::SetData(int score, int ranking) {
    // Only the stored score is floored: -5 is kept as 0, while the rating is worked out from the
    // raw -5 and the ranking.
    userScore = score < 1 ? 0 : score;
    curRankRating = GlobalGameData::GetRankRating(score, ranking);
}

void RankItemUI::SetData(ERankRating rating) {
    curRankRating = rating;
}

void RankItemUI::SetData(ERankRating rating, int score) {
    curRankRating = rating;
    if (score > 0) userScore = score;
}

void RankItemUI::Open() {
    UIBase::Open();
    UpdateUI();
}

void RankItemUI::Close() {
    UIBase::Close();
}

void RankItemUI::UpdateUI() {
    // The early return leaves the pictures and the score text as they were last drawn.
    if (curRankRating == ERankRating::NONE) return;
    const ResourceManager& resources = ResourceManager::Instance();
    rankMarkImage->SetSprite(resources.GetRankMarkSprite(curRankRating));
    rankPanelImage->SetSprite(resources.GetRankMarkBackPanelSprite(curRankRating));
    if (scoreText) scoreText->SetText(Format("{0}", userScore));
}

// --- The change animation.

void RankUpdateUI_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("animator", animator);
    fields.Optional("disappearPS", disappearPS);
    fields.Optional("disappearBackPanelPS", disappearBackPanelPS);
    fields.Optional("appearMarkPS", appearMarkPS);
    fields.Optional("appearBackPanelPS", appearBackPanelPS);
    fields.Required("rankItemUI", rankItemUI);
}

void RankUpdateUI_New::Verify() const {
    UIBase::Verify();
    // Open and PlayRankAnimation fire these three by name, so a trigger renamed in the animator
    // has to be renamed in those calls as well.
    animator->Require({.triggers = {"Idle", "rankUp", "tierUp"}});
}

void RankUpdateUI_New::OnEnable() {
    // An enable in the middle of a change leaves the animator on; at other times it stays off
    // until Play.
    if (!playAnimation) animator->SetEnabled(false);
}

void RankUpdateUI_New::SetData(ERankRating current, ERankRating prev, bool rankChange) {
    curRankRating = current;
    preRankRating = prev;
    isRankChange = rankChange;
    UpdateUI();
}

void RankUpdateUI_New::SetData(ERankRating current, ERankRating prev, int currRankScore, int prevRankScore,
                               bool rankChange) {
    // The scores go in apart from the ratings: the shorter overload does not touch them, so a
    // change set through it plays with the scores already stored, which are 0 after a finished
    // run.
    currScoreRank = currRankScore;
    prevScoreRank = prevRankScore;
    SetData(current, prev, rankChange);
}

void RankUpdateUI_New::UpdateUI() {
    const ResourceManager& resources = ResourceManager::Instance();
    ShowPicture(disappearPS, resources.GetRankMarkSprite(preRankRating));
    ShowPicture(disappearBackPanelPS, resources.GetRankMarkBackPanelSprite(preRankRating));
    ShowPicture(appearMarkPS, resources.GetRankMarkSprite(curRankRating));
    ShowPicture(appearBackPanelPS, resources.GetRankMarkBackPanelSprite(curRankRating));
}

void RankUpdateUI_New::Play() {
    playAnimation = true;
    // The animator has to be on before the routine fires its trigger.
    animator->SetEnabled(true);
    StartRoutine(PlayRankAnimation());
}

Routine RankUpdateUI_New::PlayRankAnimation() {
    // A previous score of 0, as when only ratings were given, leaves the nested mark's own score
    // in place.
    rankItemUI->SetData(preRankRating, prevScoreRank);
    rankItemUI->UpdateUI();
    animator->Trigger(isRankChange ? "rankUp" : "tierUp");
    // The old mark stays up for 0.6 s after "rankUp" but only 0.05 s after "tierUp", then the new
    // one replaces it.
    co_await Seconds(isRankChange ? kTierChangeSeconds : kStepChangeSeconds);
    rankItemUI->SetData(curRankRating, currScoreRank);
    rankItemUI->UpdateUI();
    // The animator is switched off only once it is back in a state tagged idle, or the effect
    // would be cut short. The timed wait above gives it a chance to leave that state first.
    co_await Until([this] { return animator->IsTagged("idle"); });
    playAnimation = false;
    animator->SetEnabled(false);
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->isChangeRank = false;
    // Zeroed so that a later change set without scores does not show these.
    currScoreRank = prevScoreRank = 0;
}

void RankUpdateUI_New::Open() {
    UIBase::Open();
    animator->Trigger("Idle");
}

void RankUpdateUI_New::Close() {
    UIBase::Close();
}

// --- The pop-up.

void RankUpdatePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("m_RankItemUI", m_RankItemUI);
    fields.Required("m_TitleText", m_TitleText);
    fields.Required("m_ExplainText", m_ExplainText);
}

void RankUpdatePopUpUI::SetData(ERankRating rating, int score, bool isRankChanged) {
    m_UserRankRating = rating;
    m_UserScore = score;
    m_IsRankChanged = isRankChanged;
}

void RankUpdatePopUpUI::UpdateUI() {
    m_RankItemUI->SetData(m_UserRankRating, m_UserScore);
    // Open also draws the mark, so its data has to be in place by now.
    m_RankItemUI->Open();
    m_TitleText->SetText(
        m_IsRankChanged
            ? Format("{0} {1}", UIText(GlobalGameData::GetRankRatingTextCode(m_UserRankRating)), UIText("00492"))
            : UIText("00494"));
    m_ExplainText->SetText(UIText(m_IsRankChanged ? "00493" : "00495"));
}

}  // namespace duelgate
