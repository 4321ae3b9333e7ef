/*
 * Shows short texts in bubbles taken from a pool that grows on demand. The host picks a free
 * bubble or copies the template, fills it, then opens it, which starts a routine that moves it
 * after its target and closes it when its time is up. Filling must come before opening, because
 * the routine reads floatingTime when it starts. The flag isOpened links the two classes: it tells
 * the host which bubbles it may take again.
 */
#include "game/ui/framework/TooltipUI.h"

#include "platform/animation/Animator.h"
#include "platform/collections/Lists.h"
#include "platform/device/Screen.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

/// How far inside the screen's edge a bubble is moved, as a share of its width.
constexpr float kEdgeMargin = 0.03f;
// The bubble stays active this long after "isOpen" goes off, so the animator has time to show the
// closing.
constexpr float kFadeSeconds = 0.5f;

}  // namespace

REGISTER_COMPONENT(SubTooltipUI);
REGISTER_COMPONENT(TooltipUI);

void SubTooltipUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("contents", contents);
    fields.Required("animator", animator);
}

void SubTooltipUI::Verify() const {
    animator->Require({.flags = {"isOpen"}});
}

void SubTooltipUI::Fill(float width, float height, std::string text, float tooltipFloatTime) {
    GetRect()->SetSize({width, height});
    contents->SetText(std::move(text));
    floatingTime = tooltipFloatTime;
}

void SubTooltipUI::SetTooltipContents(float x, float y, float width, float height, std::string text,
                                      float tooltipFloatTime) {
    // The width is in canvas units but x is in pixels, hence the scale: at a scale of 2, a width
    // of 150 reaches 150 pixels to each side.
    const float halfWidth = width * 0.5f * Canvas::Scale();
    const float screenWidth = Screen::Size().x;
    // On a screen 1000 wide with a half width of 150, x = 100 would reach -50 and becomes 30 + 150
    // = 180; x = 900 would reach 1050 and becomes 970 - 150 = 820.
    if (x - halfWidth <= 0) {
        x = kEdgeMargin * screenWidth + halfWidth;
    } else if (x + halfWidth >= screenWidth) {
        x = (1 - kEdgeMargin) * screenWidth - halfWidth;
    }
    GetRect()->SetAnchoredPosition(Vec2(x, y) / Canvas::Scale());
    Fill(width, height, std::move(text), tooltipFloatTime);
}

void SubTooltipUI::SetTargetTooltipContents(Ref<Object> target, Vec3 dist, float width, float height, std::string text,
                                            float tooltipFloatTime) {
    // Places the bubble before it opens. Float moves it only from the next frame on, so it would
    // otherwise appear at its old place first.
    Follow(target, dist);
    Fill(width, height, std::move(text), tooltipFloatTime);
}

// A bubble outlives the scene of its target, and then stays where it is.
void SubTooltipUI::Follow(Ref<Object> target, Vec3 dist) {
    // A bubble with a fixed place is opened with a null target, and keeps its position through
    // this return.
    if (!target || !Camera::Main()) return;
    GetRect()->SetAnchoredPosition(Vec2(Camera::Main()->WorldToScreen(target->Position() + dist)) / Canvas::Scale());
}

void SubTooltipUI::Open(Ref<Object> target, Vec3 dist) {
    UIBase::Open();
    isOpened = true;
    animator->SetFlag("isOpen", true);
    StartRoutine(Float(target, dist));
}

Routine SubTooltipUI::Float(Ref<Object> target, Vec3 dist) {
    const double fadeTime = Clock::Now() + floatingTime;
    do {
        co_await NextFrame();
        Follow(target, dist);
    } while (!Clock::HasReached(fadeTime));
    // During the fade isOpened is still true, so TakeBubble does not hand out a bubble that is
    // still on the screen.
    animator->SetFlag("isOpen", false);
    co_await Seconds(kFadeSeconds);
    Close();
}

void SubTooltipUI::Close() {
    isOpened = false;
    UIBase::Close();
}

void SubTooltipUI::ForcedStop() {
    // A Float left running would close the bubble in the middle of its next use.
    StopAllRoutines();
    animator->SetFlag("isOpen", false);
    Close();
}

void TooltipUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("tooltipTemplate", tooltipTemplate);
}

Ref<SubTooltipUI> TooltipUI::TakeBubble() {
    // Bubbles that were showing when the host was hidden have lost their timers.
    if (!IsActive()) std::ranges::for_each(tooltipList, [](Ref<SubTooltipUI> bubble) { bubble->Close(); });
    SetActive(true);
    // The first bubble that is not open is used again; a copy is made, and kept in the list, only
    // when there is none.
    const auto free = Lists::FindOr(tooltipList, [](Ref<SubTooltipUI> bubble) { return !bubble->IsOpened(); });
    return free ? free : tooltipList.emplace_back(MakeCopy(tooltipTemplate, GetObject()));
}

void TooltipUI::OpenTargetTooltip(Ref<Object> target, Vec3 dist, float width, float height, std::string contents,
                                  float tooltipFloatTime) {
    const Ref<SubTooltipUI> bubble = TakeBubble();
    bubble->SetTargetTooltipContents(target, dist, width, height, std::move(contents), tooltipFloatTime);
    bubble->Open(target, dist);
}

void TooltipUI::OpenTooltipContents(float x, float y, float width, float height, std::string contents,
                                    float tooltipFloatTime) {
    const Ref<SubTooltipUI> bubble = TakeBubble();
    bubble->SetTooltipContents(x, y, width, height, std::move(contents), tooltipFloatTime);
    bubble->Open();
}

void TooltipUI::OpenNoneOverlapTooltipContents(float x, float y, float width, float height, std::string contents,
                                               float tooltipFloatTime) {
    // This leaves the bubbles free at once, without the fade, so the call below reuses the first
    // one if the list has any.
    for (const Ref<SubTooltipUI> bubble : tooltipList) bubble->ForcedStop();
    OpenTooltipContents(x, y, width, height, std::move(contents), tooltipFloatTime);
}

}  // namespace duelgate
