/*
 * Shows the local side's share as a fill, an arrow height and a percentage. SetPerc stores the
 * share and rewrites the text at once, while the Animate routine moves the bar and arrow toward it
 * frame by frame. The routine runs from OnEnable to OnDisable, and OnWake must have cached the
 * rects it measures.
 */
#include "game/ui/match/InGameUI_BossHpBar.h"

#include "game/match/PlayerInfo.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureImage.h"

namespace duelgate {

namespace {

constexpr float kFirstScrollSeconds = 0.1f;
constexpr float kScrollSeconds = 0.05f;
constexpr float kScrollStep = 0.2f;
constexpr float kArrowMinAlpha = 0.4f;

}  // namespace

REGISTER_COMPONENT(InGameUI_BossHpBar);

void InGameUI_BossHpBar::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("frame", frame);
    fields.Required("blueBar", blueBar);
    fields.Optional("arrow", arrow);
    fields.Required("myPercTxt", myPercTxt);
    fields.Optional("effectImg", effectImg);
}

void InGameUI_BossHpBar::OnWake() {
    blueBarRtf = blueBar->GetRect();
    if (arrow) arrowRtf = arrow->GetRect();
}

void InGameUI_BossHpBar::OnEnable() {
    // Stopping the old routine first keeps two loops from moving the bar together.
    animation.Stop();
    animation = StartRoutine(Animate());
}

void InGameUI_BossHpBar::OnDisable() {
    animation.Stop();
}

// The share is cut, not rounded: 0.666 at font size 30 gives "66<size=20>%</size>".
std::string InGameUI_BossHpBar::PercentText(float share, int fontSize) {
    return Format("{0}<size={1}>%</size>", static_cast<int>(share * 100), fontSize - 10);
}

// A north share of 0.7 is stored as 0.7 for north and 0.3 for south; any other field type shows an
// even half.
void InGameUI_BossHpBar::SetPerc(float northPerc) {
    switch (PlayerInfo::GetMyFieldType()) {
        case FieldType::NORTH: curMyPerc = northPerc; break;
        case FieldType::SOUTH: curMyPerc = 1 - northPerc; break;
        default: curMyPerc = 0.5f; break;
    }
    UpdateText();
}

void InGameUI_BossHpBar::UpdateText() {
    myPercTxt->SetText(PercentText(curMyPerc, myPercTxt->FontSize()));
}

void InGameUI_BossHpBar::Open() {
    UIBase::Open();
    UpdateText();
}

void InGameUI_BossHpBar::Close() {
    curMyPerc = 0.5f;
    // Bar and arrow jump to the middle here, so the next opening does not glide from the old
    // share.
    blueBar->SetFillAmount(0.5f);
    if (arrowRtf) arrowRtf->SetAnchoredPosition({arrowRtf->AnchoredPosition().x, blueBarRtf->Height() * 0.5f});
    UIBase::Close();
}

Routine InGameUI_BossHpBar::Animate() {
    float scrollTimer = kFirstScrollSeconds;
    bool isFirstFrame = true;
    while (true) {
        const float delta = Clock::Delta();
        // The frame time is the blend factor: in a 0.02 s frame the fill covers 2% of the
        // remaining gap, from 0.5 to 0.51 when the target is 1.
        blueBar->SetFillAmount(Lerp(blueBar->FillAmount(), curMyPerc, delta));
        if (arrowRtf) {
            const Vec2 position = arrowRtf->AnchoredPosition();
            const float target = curMyPerc * blueBarRtf->Height();
            arrowRtf->SetAnchoredPosition({position.x, Lerp(position.y, target, delta)});
        }
        scrollTimer -= delta;
        if (scrollTimer <= 0) {
            // The timer restarts in full, so a long frame still scrolls one step only.
            scrollTimer = kScrollSeconds;
            if (effectImg) {
                const Rect uv = effectImg->Uv();
                // Wraps within one texture width: 0.9 + 0.2 becomes 0.1.
                const float x = std::fmod(uv.min.x + kScrollStep, 1.0f);
                effectImg->SetUv({{x, 0}, {x + uv.Width(), uv.Height()}});
            }
        }
        if (!isFirstFrame && arrow)
            arrow->SetColor(arrow->GetColor().WithAlpha(Random::Shared().Float(kArrowMinAlpha, 1)));
        isFirstFrame = false;
        co_await NextFrame();
    }
}

}  // namespace duelgate
