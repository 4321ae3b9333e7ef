/*
 * Animates the lobby's islands and clouds, sizes its background picture and objects to the canvas,
 * and looks up background records by id. BackgroundDirector works out each cloud's path once on
 * waking, then a routine that lives while the component is enabled moves everything each frame.
 * BackgroundUI and ObjectScaleResizer act on being enabled, each through a static function that
 * holds the arithmetic and touches no state. The manager keeps a single instance and answers
 * lookups from its list.
 */
#include "game/fx/LobbyBackgrounds.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextureImage.h"

namespace duelgate {
namespace {

constexpr float kPortraitAspect = 0.5625f;      // 9:16
constexpr float kPortraitInverse = 1.7777778f;  // 16:9
constexpr Vec2 kReferenceSize{1080, 1920};

}  // namespace

REGISTER_COMPONENT(BackgroundDirector);
REGISTER_COMPONENT(BackgroundUI);
REGISTER_COMPONENT(LobbyPageBackgroundUI);
REGISTER_COMPONENT(ObjectScaleResizer);
REGISTER_COMPONENT(LobbyBackground);
REGISTER_COMPONENT(LobbyBackgroundManager);

// --- The islands and clouds.

void MainLobby_BackgroundIsland::Describe(Fields& fields) {
    fields.Required("myRtf", myRtf);
    fields.Required("animationCurve", animationCurve);
    fields.Optional("targetTime", targetTime);
    // The elapsed time can be set from the template, so two islands can start at different points
    // of their curves.
    fields.Optional("elapsedTime", elapsedTime);
    fields.Optional("moveTime", moveTime);
}

void MainLobby_BackgroundCloud::Describe(Fields& fields) {
    fields.Required("cloudRtf", cloudRtf);
    fields.Optional("moveTime", moveTime);
    fields.Optional("cloudMargin", cloudMargin);
}

void MainLobby_BackgroundCloud::ResetPosition() {
    // A zero origin is taken as not yet computed; the cloud then stays where it is instead of
    // jumping to the middle.
    if (cloudOriginPos == Vec2(0)) return Log::Info("Cloud Origin Position Zero Check Lobby Main");
    cloudRtf->SetAnchoredPosition(cloudOriginPos);
}

void BackgroundDirector::Describe(Fields& fields) {
    fields.Required("canvas", canvas);
    fields.Optional("mineIsland", mineIsland);
    fields.Optional("snowIsland", snowIsland);
    fields.Optional("mainClouds", mainClouds);
}

void BackgroundDirector::OnWake() {
    const float width = canvas->Size().x;
    for (MainLobby_BackgroundCloud& cloud : mainClouds) {
        if (!cloud.cloudRtf) continue;
        // Half the canvas plus half the cloud puts the cloud just outside the edge. A canvas 1080
        // wide, a cloud of 400 and a margin of 50 give a start at x = 790 and an end at x = -740;
        // the margin delays only the entry.
        const float half = width * 0.5f + cloud.cloudRtf->Size().x * 0.5f;
        const float y = cloud.cloudRtf->AnchoredPosition().y;
        cloud.cloudOriginPos = {half + cloud.cloudMargin, y};
        cloud.cloudTargetPos = {-half, y};
    }
}

void BackgroundDirector::OnEnable() {
    // Stopping the former routine first keeps a single loop running; two would move everything at
    // double speed.
    cor_backgroundDirector.Stop();
    cor_backgroundDirector = StartRoutine(Animate());
}

void BackgroundDirector::OnDisable() {
    cor_backgroundDirector.Stop();
}

Routine BackgroundDirector::Animate() {
    while (true) {
        co_await NextFrame();
        Step(Clock::Delta());
    }
}

void BackgroundDirector::Step(float frameSeconds) {
    for (std::optional<MainLobby_BackgroundIsland>* island : {&mineIsland, &snowIsland}) {
        if (!*island || !(*island)->myRtf) continue;
        MainLobby_BackgroundIsland& it = **island;
        // The time may pass targetTime by one step before it wraps to 0, so the curve can be read
        // slightly beyond that point. moveTime is a rate: at 0.5, a targetTime of 1 takes about
        // two seconds.
        if (it.elapsedTime >= it.targetTime) {
            it.elapsedTime = 0;
        } else {
            it.elapsedTime += frameSeconds * it.moveTime;
        }
        const Vec2 at = it.myRtf->AnchoredPosition();
        it.myRtf->SetAnchoredPosition({at.x, it.animationCurve.Evaluate(it.elapsedTime)});
    }
    for (MainLobby_BackgroundCloud& cloud : mainClouds) {
        if (!cloud.cloudRtf) continue;
        // The one-unit margin catches a cloud that has landed on its target, and the same step
        // then moves it on from the origin.
        if (cloud.cloudRtf->AnchoredPosition().x < cloud.cloudTargetPos.x + 1) cloud.ResetPosition();
        const Vec2 at = cloud.cloudRtf->AnchoredPosition();
        const Vec2 way = cloud.cloudTargetPos - at;
        const float distance = glm::length(way);
        const float step = frameSeconds * cloud.moveTime;
        // The last step lands exactly on the target. The same test covers a distance of zero,
        // which would otherwise be divided by.
        cloud.cloudRtf->SetAnchoredPosition(distance <= step ? cloud.cloudTargetPos : at + way / distance * step);
    }
}

// --- The covering picture.

void BackgroundUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("canvasRtf", canvasRtf);
    fields.Optional("bgImg", bgImg);
}

Vec2 BackgroundUI::CoverSize(Vec2 canvasSize) {
    const float fitW = canvasSize.y * kPortraitAspect;
    if (canvasSize.x == 0 || canvasSize.y == 0) return kReferenceSize;
    // The picture keeps 9:16 and covers the canvas, overhanging on one axis. A 1080 x 2400 canvas
    // gives fitW 1350 and a size of 1350 x 2400; a 1440 x 1920 canvas gives fitW 1080 and a size
    // of 1440 x 2560. A canvas with a zero side has already returned the reference size.
    if (fitW < canvasSize.x) return {canvasSize.x, canvasSize.x * kPortraitInverse};
    return {fitW, canvasSize.y};
}

void BackgroundUI::OnWake() {
    rtf = GetObject()->FindComponent<UiRect>();
}

void BackgroundUI::OnEnable() {
    StopAllRoutines();
    StartRoutine(Resize());
}

Routine BackgroundUI::Resize() {
    // The canvas is measured at the end of the frame, so size changes made earlier in that frame
    // are counted.
    co_await EndOfFrame();
    if (rtf) rtf->SetSize(CoverSize(canvasRtf->Size()));
}

// --- The page background.

void LobbyPageBackgroundUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("background", background);
    fields.Optional("posYOffPage", posYOffPage);
    fields.Optional("posYOnPage", posYOnPage);
}

void LobbyPageBackgroundUI::OnWake() {
    animator = GetObject()->FindComponent<Animator>();
    rt = GetObject()->FindComponent<UiRect>();
    // A missing image is only logged; waking goes on without it.
    if (!background) Log::Error("LobbyPageBackgroundUI : background(Image)를 등록하세요.");
}

// --- The rescaler.

void ObjectScaleResizer::Describe(Fields& fields) {
    fields.Optional("padding", padding);
    fields.Optional("referenceResolution", referenceResolution);
    fields.Required("canvasRtf", canvasRtf);
}

Vec2 ObjectScaleResizer::Factors(Vec2 reference, Vec2 canvas, const Insets& padding) {
    const float sideInsets = padding.left + padding.right;
    // The insets do not scale, so they are taken off both widths before dividing. The reference
    // must be larger than its insets, and the canvas height must not be zero.
    const float sx = (canvas.x - sideInsets) / (reference.x - sideInsets);
    const float canvasAspect = canvas.x / canvas.y;
    const float referenceAspect = reference.x / reference.y;
    if (canvasAspect < referenceAspect) {
        // A canvas narrower than the reference shrinks both factors by the ratio of the aspects.
        // For 1080 x 1920 against 1080 x 2400 without insets, k is 0.45 / 0.5625 = 0.8, sx is 1
        // and sy is 1.25, which gives {0.8, 1}. A wider canvas changes only the width.
        const float k = canvasAspect / referenceAspect;
        const float upright = padding.top + padding.bottom;
        const float sy = (canvas.y - upright) / (reference.y - upright);
        return {k * sx, k * sy};
    }
    return {sx, 1};
}

void ObjectScaleResizer::OnEnable() {
    const Vec2 canvas = canvasRtf->Size();
    Log::Info("canvasRtf Width : {0} canvasRtf Height : {1}", canvas.x, canvas.y);
    const Vec2 factors = Factors(referenceResolution, canvas, padding);
    const Vec3 scale = GetObject()->LocalScale();
    GetObject()->SetLocalScale({factors.x * scale.x, factors.y * scale.y, scale.z});
}

// --- The registry.

void LobbyBackgroundInfo::Describe(Fields& fields) {
    fields.Optional("templateKey", templateKey);
    fields.Optional("id", id);
    fields.Optional("bgmName", bgmName);
    fields.Optional("videoName", videoName);
}

void LobbyBackground::Describe(Fields& fields) {
    fields.Optional("legacyGobj", legacyGobj);
}

void LobbyBackgroundManager::Describe(Fields& fields) {
    fields.Optional("defaultLobbyBGId", defaultLobbyBGId);
    fields.Optional("infos", infos);
    fields.Optional("m_CurrentLobbyBackground", m_CurrentLobbyBackground);
    fields.Optional("m_PreviewLobbyBackground", m_PreviewLobbyBackground);
    fields.Optional("backgroundCamera", backgroundCamera);
}

void LobbyBackgroundManager::OnWake() {
    // A manager that cannot become the instance removes its whole object, not just this component.
    if (!BecomeInstance()) GetObject()->Destroy();
}

const LobbyBackgroundInfo* LobbyBackgroundManager::GetLobbyBGInfo(int id) const {
    const auto found = std::find_if(infos.begin(), infos.end(), [id](const auto& info) { return info.id == id; });
    // Null when no record has the id; with duplicates the first wins. The pointer leads into
    // infos, so it must not be kept across changes to that list.
    return found == infos.end() ? nullptr : &*found;
}

}  // namespace duelgate
