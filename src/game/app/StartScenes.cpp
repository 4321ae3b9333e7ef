/*
 * Prepares the screen when the game starts and brings the login scene in over the first scene.
 * Either splash does this, LogoObject or VideoPlayerManager: it sets the frame rate, and once per
 * run caps the drawing width and stops the device from sleeping. The logo also records the
 * resulting size, which CanvasSafeArea takes as its reference when it fits a canvas around
 * notches. That recording has to come before the login scene loads, since the fit is computed
 * once, on waking. FrameViewer stands apart and shows the frame time.
 */
#include "game/app/StartScenes.h"

#include <cmath>

#include "game/core/UITextManager.h"
#include "game/ui/shop/IAPManager.h"
#include "platform/animation/Animator.h"
#include "platform/device/DeviceScreen.h"
#include "platform/device/Screen.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/video/VideoPlayer.h"

namespace duelgate {
namespace {

constexpr const char* kLoginScene = "LoginScene";
constexpr float kVideoLeadSeconds = 0.5f;
constexpr float kFrameTimeSmoothing = 0.1f;
constexpr Color kFrameTimeColor{1, 0, 0, 1};

}  // namespace

// A screen of 1440 by 2880 gives 2880 / 1440 * 1080 = 2160, so 1080 by 2160. Any fraction of the
// height is cut off. The early return also takes a width of zero, which therefore never reaches
// the division.
Vec2i ScreenSetUp::CappedResolution(Vec2i screen) {
    if (screen.x <= kMaxWidth) return screen;
    const double height = static_cast<double>(screen.y) / screen.x * kMaxWidth;
    return {kMaxWidth, static_cast<int>(height)};
}

void LogoObject::Describe(Fields& fields) {
    fields.Action("OnAnimationEnd", &LogoObject::OnAnimationEnd);
}

void LogoObject::OnStart() {
    FrameLoop::SetFrameRate(ScreenSetUp::kFrameRate);
    DisableSystemUI::DisableNavUI();
    animator = FindComponent<Animator>();
    StartRoutine(AppReady());
}

Routine LogoObject::AppReady() {
    Log::Info("{0} : {1} 1, Width({2}) Height({3})", ThisClass(), ThisMethod(), Screen::Width(), Screen::Height());
    IAPManager::Initialize();
    ChangeResolution();
    Log::Info("{0} : {1} 2, Width({2}) Height({3})", ThisClass(), ThisMethod(), Screen::Width(), Screen::Height());
    // One frame passes between the change of resolution and the load, as a CanvasSafeArea in the
    // loaded scene measures the screen only when it wakes.
    co_await NextFrame();
    Scenes::LoadAsync(kLoginScene, SceneMode::Additive);
}

void LogoObject::ChangeResolution() {
    const Vec2i screen{Screen::Width(), Screen::Height()};
    // The flag allows one set-up per run. A later logo only logs, and leaves the resolution, the
    // recorded size and the sleep setting as they are.
    if (!needScreenResolutionChanged->value) {
        return Log::Info("{0} : {1}, Not Call SetResolution({2}, {3})", ThisClass(), ThisMethod(), screen.x, screen.y);
    }
    needScreenResolutionChanged->value = false;
    *CanvasSafeArea::defaultWidth = screen.x;
    *CanvasSafeArea::defaultHeight = screen.y;
    // Up to 1080 wide, the size just recorded stands. A wider screen is switched to the capped
    // size, which is then recorded in its place, so the reference matches what is drawn.
    if (screen.x > ScreenSetUp::kMaxWidth) {
        const Vec2i capped = ScreenSetUp::CappedResolution(screen);
        DeviceScreen::SetResolution(capped, false);
        Log::Info("{0} : {1}, Call SetResolution({2}, {3})", ThisClass(), ThisMethod(), capped.x, capped.y);
        *CanvasSafeArea::defaultWidth = capped.x;
        *CanvasSafeArea::defaultHeight = capped.y;
    }
    DeviceScreen::SetSleepTimeout(DeviceScreen::kNeverSleep);
}

void VideoPlayerManager::Describe(Fields& fields) {
    fields.Optional("videoPlayer", videoPlayer);
    fields.Optional("endPlaybackCallbackEvent", endPlaybackCallbackEvent);
    fields.Action("DestroySelf", &VideoPlayerManager::DestroySelf);
}

void VideoPlayerManager::OnWake() {
    FrameLoop::SetFrameRate(ScreenSetUp::kFrameRate);
    DisableSystemUI::DisableNavUI();
    // This flag is separate from the logo's. No size is recorded here for CanvasSafeArea, whose
    // Compute falls back on the current screen when it has none.
    if (!needScreenResolutionChanged->value) return;
    needScreenResolutionChanged->value = false;
    const Vec2i screen{Screen::Width(), Screen::Height()};
    if (screen.x > ScreenSetUp::kMaxWidth) {
        const Vec2i capped = ScreenSetUp::CappedResolution(screen);
        DeviceScreen::SetResolution(capped, false);
        Log::Info("{0}/{1}", capped.x, capped.y);
    }
    DeviceScreen::SetSleepTimeout(DeviceScreen::kNeverSleep);
}

void VideoPlayerManager::OnEnable() {
    StartRoutine(StartLoginScene());
}

Routine VideoPlayerManager::StartLoginScene() {
    // The video has half a second to itself before the load begins.
    co_await Seconds(kVideoLeadSeconds);
    Scenes::LoadAsync(kLoginScene, SceneMode::Additive);
}

void VideoPlayerManager::DestroySelf(float seconds) {
    GetObject()->DestroyAfter(seconds);
}

void CanvasSafeArea::Describe(Fields& fields) {
    fields.Required("m_Canvas", m_Canvas);
    fields.Optional("m_TalmoAreaTopRtf", m_TalmoAreaTopRtf);
    fields.Optional("m_TalmoAreaBottonRtf", m_TalmoAreaBottonRtf);
    fields.Optional("m_SafeAreaRtf", m_SafeAreaRtf);
}

void CanvasSafeArea::OnWake() {
    // ApplySafeArea reads the canvas's height in units from canvasRtf, so this has to be fetched
    // first.
    canvasRtf = m_Canvas->GetRect();
    ApplySafeArea();
}

// Turns the safe area into shares of the canvas, and what is left above and below into canvas
// units. Take screen, reference and canvas all at 1080 by 2160 pixels, a safe area from y 108 to
// 1944, and a canvas 1920 units high. The anchors run from (0, 0.05) to (1, 0.9), the bottom strip
// is 1920 * 0.05 = 96 units high and the top one 1920 * 0.1 = 192.
CanvasSafeArea::Fit CanvasSafeArea::Compute(Rect safeArea, Vec2 screen, Vec2 reference, Vec2 canvasPixels,
                                            float canvasHeight) {
    // Before a reference is recorded the screen is its own, and a canvas not yet laid out is left whole.
    if (reference.x <= 0 || reference.y <= 0) reference = screen;
    if (canvasPixels.x <= 0 || canvasPixels.y <= 0) return {};
    // This is 1 on both axes as long as the screen has the recorded size.
    const Vec2 scale = screen / reference;
    const Vec2 low = scale * safeArea.min;
    const Vec2 high = low + scale * safeArea.Size();
    Fit fit;
    fit.anchorMin = low / canvasPixels;
    fit.anchorMax = high / canvasPixels;
    fit.topHeight = (1 - high.y / canvasPixels.y) * canvasHeight;
    fit.bottomHeight = canvasHeight * low.y / canvasPixels.y;
    return fit;
}

// Once, when it wakes: a later change of the safe area is not followed.
void CanvasSafeArea::ApplySafeArea() {
    // Without a container for the content, the two fillers are not placed either.
    if (!m_SafeAreaRtf) return;
    const Fit fit = Compute(Screen::SafeArea(), Screen::Size(), Vec2(*defaultWidth, *defaultHeight),
                            Canvas::ScreenBounds(m_Canvas->GetObject()).Size(), canvasRtf->Size().y);
    m_SafeAreaRtf->SetAnchors(fit.anchorMin, fit.anchorMax);
    if (m_TalmoAreaTopRtf) {
        // Anchored along the whole top edge with the pivot on it, the filler keeps the full width
        // and grows downwards by the strip's height. The bottom one mirrors this and grows
        // upwards.
        m_TalmoAreaTopRtf->SetAnchors({0, 1}, {1, 1});
        m_TalmoAreaTopRtf->SetPivot({0.5f, 1});
        m_TalmoAreaTopRtf->SetExtraSize({0, fit.topHeight});
    }
    if (m_TalmoAreaBottonRtf) {
        m_TalmoAreaBottonRtf->SetAnchors({0, 0}, {1, 0});
        m_TalmoAreaBottonRtf->SetPivot({0.5f, 0});
        m_TalmoAreaBottonRtf->SetExtraSize({0, fit.bottomHeight});
    }
}

void FrameViewer::Describe(Fields& fields) {
    fields.Optional("label", label);
}

void FrameViewer::OnFrame() {
    // Each frame moves the average a tenth of the way to the newest time. It starts at 0, so at a
    // steady 33 ms it reads 3.3, then about 6.3, and needs some dozens of frames to come close to
    // 33.
    delta_time += (Clock::RealDelta() - delta_time) * kFrameTimeSmoothing;
    // The average is kept up even without a label. A time of zero stops here, before the division
    // for the frame rate.
    if (!label || delta_time <= 0) return;
    // Placed anew in each frame, so a change of the screen's size is followed.
    PlaceLabel();
    label->SetText(Format("{0:0.0} ms ({1:0.} fps)", delta_time * 1000, 1 / delta_time));
}

// Across the top of the screen, as high as 2 % of it in whole pixels, in red letters of that height. The label's
// parent is taken to cover the screen.
void FrameViewer::PlaceLabel() {
    // With no parent, or one that has no height in pixels yet, the label stays as it is; the
    // height also serves as a divisor below.
    const Ref<Object> parent = label->GetObject()->Parent();
    const float parentPixels = parent ? Canvas::ScreenBounds(parent).Size().y : 0;
    if (parentPixels <= 0) return;
    // The 2 % is taken in whole pixels first and then turned into the parent's units. On a screen
    // 2160 high that is 43 pixels; with a parent of 1920 units over 2160 pixels it becomes about
    // 38.2 units, and the font size 38.
    const float height = static_cast<float>(Screen::Height() * 2 / 100) * parent->GetRect()->Size().y / parentPixels;
    const Ref<UiRect> rect = label->GetRect();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetExtraSize({0, height});
    label->SetFontSize(static_cast<int>(std::lround(height)));
    label->SetColor(kFrameTimeColor);
    label->SetAlignment(Alignment::TopLeft);
}

REGISTER_COMPONENT(LogoObject);
REGISTER_COMPONENT(VideoPlayerManager);
REGISTER_COMPONENT(CanvasSafeArea);
REGISTER_COMPONENT(FrameViewer);

}  // namespace duelgate
