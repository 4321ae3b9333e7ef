/*
 * Shows the lobby tutorial's tips, its message box and the panel behind them. For a tip the order
 * is SetData to choose it, OpenBackground if a tap anywhere should close it, and then Open, which
 * looks at the background to decide on the hint. The message box can move itself clear of a
 * target, and the back panel can lift its pulsing notice. Both remember their first place, so a
 * move starts from there and can be undone.
 */
#include "game/tutorial/LobbyTutorialPopUp.h"

#include <algorithm>
#include <cmath>

#include "game/core/TextSelector.h"
#include "game/core/UITextManager.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(LobbyTutorialPopUp);
REGISTER_COMPONENT(LobbyTutorialUI_Message);
REGISTER_COMPONENT(LobbyTutorialUI_BackPanel);

void LobbyTutorialPopUp::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("lobbyHandUI", lobbyHandUI);
    fields.Optional("background", background);
    fields.Optional("tips", tips);
    fields.Optional("subObj", subObj);
}

// Built on first use and then kept. Panels are numbered in list order from 1: a list of panel,
// gap, panel gives Tip1 and Tip2, so filling a gap later would shift the names after it.
void LobbyTutorialPopUp::BuildTips() {
    if (!m_TutorialTips.empty()) return;
    int number = 1;
    for (const Ref<Object>& tip : tips) {
        if (!tip) continue;  // An absent panel takes no number.
        m_TutorialTips.emplace("Tip" + std::to_string(number++), tip);
    }
}

// An unknown name is logged and leaves the tip chosen before in place.
void LobbyTutorialPopUp::SetData(const std::string& tipName) {
    BuildTips();
    const auto found = m_TutorialTips.find(tipName);
    if (found == m_TutorialTips.end()) {
        Log::Warning("[Warning] This key name not exist");
        return;
    }
    curTip = found->second;
}

void LobbyTutorialPopUp::SetData(const std::string& tipName, const std::string& text) {
    SetData(tipName);
    if (!curTip) return;
    const Ref<Label> label = curTip->FindInChildren<Label>(Inactive::Include);
    if (!label) return;
    // A tip that has never shown would put its own words back as it wakes.
    if (const Ref<TextSelector> selector = label->GetObject()->FindComponent<TextSelector>()) selector->textNo.clear();
    label->SetText(text);
}

void LobbyTutorialPopUp::Open() {
    if (!curTip) {
        Log::Error("LobbyTutorialPopUp : Open, Tip is null reference.");
        return;
    }
    // Hides the other tips first, so one tip shows at a time.
    CloseAllPopUp();
    if (subObj) subObj->SetActive(true);
    UIBase::Open();
    curTip->SetActive(true);
    // A tip over the catcher waits for a tap anywhere, and says so; one that points somewhere does not.
    if (const Ref<Object> hint = curTip->FindChild("Hint")) hint->SetActive(background && background->IsActive());
}

// Keeps the chosen tip, so Open can show it again; closing by a tap on the background forgets it.
void LobbyTutorialPopUp::Close() {
    if (curTip) curTip->SetActive(false);
    if (subObj) subObj->SetActive(false);
    UIBase::Close();
}

void LobbyTutorialPopUp::CloseAllPopUp() {
    BuildTips();
    for (const auto& [name, tip] : m_TutorialTips) {
        if (tip) tip->SetActive(false);
    }
}

void LobbyTutorialPopUp::OpenBackground() {
    if (!background) return;
    background->SetActive(true);
    // The old handlers are dropped first, so opening the background twice does not raise the close
    // event twice for one tap.
    background->OnClickEvent.RemoveAll();
    background->OnClickEvent.Add(this, [this] {
        if (curTip) curTip->SetActive(false);
        CloseBackground();
        // Listeners run while the tip is still chosen but already hidden.
        onCloseEvent.Raise();
        curTip = nullptr;
        UIBase::Close();
    });
}

void LobbyTutorialPopUp::CloseBackground() {
    if (background) background->SetActive(false);
}

void LobbyTutorialUI_Message::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("contentText", contentText);
}

void LobbyTutorialUI_Message::SetTextNo(const std::string& textNo) {
    SetText(UIText(textNo, EUITextType::Tutorial));
}

void LobbyTutorialUI_Message::SetText(const std::string& text) {
    if (contentText) contentText->SetText(text);
}

// Raises the box until its lower edge is `gap` above the target's upper edge, and returns how far
// it moved. With the target's top at 120, a gap of 10 and the box's bottom at 100, it rises 30;
// with the bottom at 140 the result is -10 and it stays put. A null target just puts it back.
float LobbyTutorialUI_Message::StandAbove(Ref<Object> target, float gap) {
    const Ref<UiRect> rect = GetObject()->GetRect();
    const Ref<Object> parent = GetObject()->Parent();
    if (!rect || !parent) return 0;
    if (!ownPlace) ownPlace = rect->AnchoredPosition();
    // Back to its own place before measuring, or lifts from earlier calls would add up.
    rect->SetAnchoredPosition(*ownPlace);
    const Ref<UiRect> below = target ? target->GetRect() : nullptr;
    if (!below) return 0;
    // Both edges in the space of the box's parent, where y is up.
    const auto edge = [&](const UiRect& of, bool top) {
        // Starts beyond any real value, so the first corner replaces it.
        float found = top ? -INFINITY : INFINITY;
        for (const Vec3& corner : of.WorldCorners()) {
            const float y = parent->ToLocal(corner).y;
            found = top ? std::max(found, y) : std::min(found, y);
        }
        return found;
    };
    const float lift = edge(*below, true) + gap - edge(*rect, false);
    if (lift <= 0) return 0;
    rect->SetAnchoredPosition(*ownPlace + Vec2(0, lift));
    return lift;
}

void LobbyTutorialUI_Message::Close() {
    // Puts the box back, so the next opening starts from its own place.
    StandAbove(nullptr);
    UIBase::Close();
}

void LobbyTutorialUI_BackPanel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("deckTutorialBackground", deckTutorialBackground);
    fields.Optional("commonBackground", commonBackground);
    fields.Optional("noticeRtf", noticeRtf);
    fields.Optional("noticeLabel", noticeLabel);
}

void LobbyTutorialUI_BackPanel::Open() {
    // The sine is negative from here up to zero, and the timer gains 2 a second, so the notice
    // stays hidden for the first second.
    timer = -2;
    if (noticeRtf) noticeRtf->SetActive(true);
    UIBase::Open();
}

void LobbyTutorialUI_BackPanel::Open(bool lobby3Tuto) {
    Open();
    if (deckTutorialBackground) deckTutorialBackground->SetActive(lobby3Tuto);
    if (commonBackground) commonBackground->SetActive(!lobby3Tuto);
}

void LobbyTutorialUI_BackPanel::Close() {
    if (noticeRtf) noticeRtf->SetActive(false);
    // Returns the notice to its first place for the next opening.
    LiftNotice(0);
    UIBase::Close();
}

// The lift is measured from the remembered place and replaces the last one: 30 and then 10 leaves
// it 10 up, not 40.
void LobbyTutorialUI_BackPanel::LiftNotice(float lift) {
    const Ref<UiRect> rect = noticeRtf ? noticeRtf->GetRect() : nullptr;
    if (!rect) return;
    if (!noticePlace) noticePlace = rect->AnchoredPosition();
    rect->SetAnchoredPosition(*noticePlace + Vec2(0, lift));
}

void LobbyTutorialUI_BackPanel::OnPointerClick(const PointerEvent&) {
    if (onClick) onClick();
}

void LobbyTutorialUI_BackPanel::OnFrame() {
    timer += 2 * Clock::Delta();
    // The negative half of the wave is cut to zero, so the notice fades in and out for about 1.6
    // seconds and is then hidden for as long.
    const float alpha = std::max(0.0f, std::sin(timer));
    if (noticeLabel) noticeLabel->SetColor(kWhite.WithAlpha(alpha));
    // The pill under the words comes and goes with them, so that it never stands there empty.
    if (const Ref<Image> pill = noticeRtf ? noticeRtf->FindComponent<Image>() : nullptr) {
        // The first colour is kept because the alpha is scaled from it. A pill of 0.8 at half
        // strength shows 0.4; scaling the current colour instead would fade it further each frame.
        if (!pillColor) pillColor = pill->GetColor();
        pill->SetColor(pillColor->WithAlpha(pillColor->a * alpha));
    }
}

}  // namespace duelgate
