/*
 * Moves the match camera between the standby, battle and custom views. OnEnable works out the two
 * fixed views from the screen's shape, InitCameraPostion stands the rig at a side's anchor and
 * asks for the battle view, and the Show methods hand their target to RequestView. That stores the
 * target and restarts the ViewChange routine, which waits and then eases the camera towards it.
 * The fixed views must be computed before a Show method reads them.
 */
#include "game/match/CameraScroll.h"

#include <algorithm>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/match/Selector.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

/// Height over width of a 16:9 portrait screen; taller ones pull the views back.
constexpr float kBaseAspect = 1.78f;

constexpr Vec3 kStandbyPos{0, 75, 51};
constexpr Vec3 kStandbyTallPull{0, 75, 52};
constexpr float kStandbyTallForward = 20;
constexpr Vec3 kStandbyEuler{62, -180, 0};
constexpr Vec3 kBattlePos{0, 91, 79};
constexpr float kBattleTallFactor = 0.8f;
constexpr Vec3 kBattleEuler{45, -180, 0};

constexpr float kArrivedDistance = 0.1f;
constexpr float kArrivedDegrees = 0.05f;
constexpr float kFogCloseSeconds = 3;

constexpr std::string_view kFieldAreaLayerName = "InGameFieldArea";

// Clamped at zero, so a screen of 16:9 or wider gets the base views unchanged.
float TallScreenExcess(float heightOverWidth) {
    return std::max(0.0f, heightOverWidth - kBaseAspect);
}

}  // namespace

REGISTER_COMPONENT(CameraScroll);

void CameraScroll::Describe(Fields& fields) {
    fields.Optional("viewChangeSpeed", viewChangeSpeed);
    fields.Optional("settingStyle", settingStyle);
    fields.Optional("root", root);
}

CameraScroll::Views CameraScroll::ComputeViews(float heightOverWidth) {
    const float m = TallScreenExcess(heightOverWidth);
    Views result;
    // The forward step takes back part of the pull. At a ratio of 2.136, m is 0.356 and m /
    // kBaseAspect is 0.2, so y is 75 + 15 = 90 and z is 51 - 7.12 + 10.4 = 54.28.
    result.standbyPhasePos = kStandbyPos - Vec3(0, 0, kStandbyTallForward * m) + kStandbyTallPull * (m / kBaseAspect);
    result.standbyPhaseRot = FromEuler(kStandbyEuler);
    // Scales the whole position, so the camera backs off along its line from the rig root. The
    // same ratio of 2.136 gives a factor of 1.16 and y = 105.56, z = 91.64.
    result.battlePhasePos = kBattlePos + kBattlePos * (kBattleTallFactor * m / kBaseAspect);
    result.battlePhaseRot = FromEuler(kBattleEuler);
    return result;
}

Vec3 CameraScroll::AdjustCustomPosition(Vec3 pos, float heightOverWidth) {
    const float m = TallScreenExcess(heightOverWidth);
    // The pull is in proportion to the given position itself, not to kStandbyTallPull.
    return Vec3(pos.x, pos.y, pos.z - kStandbyTallForward * m) + pos * (m / kBaseAspect);
}

float CameraScroll::ScreenHeightOverWidth() {
    const int width = Screen::Width();
    // A width of zero yields the base ratio, which avoids the division and means no tall-screen
    // adjustment.
    return width > 0 ? static_cast<float>(Screen::Height()) / static_cast<float>(width) : kBaseAspect;
}

void CameraScroll::OnWake() {
    instance = this;
}

void CameraScroll::OnEnable() {
    if (settingStyle != ESettingStyle::Default) {
        Log::Warning("{0} : {1}, ESettingStyle({2}) is not implemented.", "CameraScroll", "OnEnable", settingStyle);
    }
    // The fixed views keep this screen shape until the next enable, while ShowCustomView reads the
    // screen afresh on each call.
    views = ComputeViews(ScreenHeightOverWidth());
}

void CameraScroll::InitCameraPostion(FieldType type) {
    SetEnabled(true);
    if (root) {
        if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) {
            if (const Ref<PlayerField> field = map->GetField(type)) {
                root->SetPosition(field->CamPos);
                root->SetRotation(field->CamRot);
            }
        }
    }
    fieldType = type;
    curCameraPos = views.battlePhasePos;
    curCameraRot = views.battlePhaseRot;
    if (const Ref<Camera> camera = Camera::Main()) {
        const Vec2 centre = Vec2(Screen::Width(), Screen::Height()) * 0.5f;
        // Limited to the field area's layer, so objects on other layers cannot be hit. It is cast
        // before the battle view is requested; without a hit the offset keeps its earlier value.
        const std::optional<RayHit> hit =
            CastRay(camera->RayThrough(centre), Selector::kRayDistance, LayerMask(Layer(kFieldAreaLayerName)));
        if (hit) {
            const Vec3 at = camera->GetObject()->Position();
            offsetFromInGameFieldArea = Vec3(0, at.y - hit->point.y, at.z - hit->point.z);
        }
    }
    ShowBattlePhaseView(0);
}

void CameraScroll::ShowStandbyPhaseView(float newDelay) {
    RequestView(views.standbyPhasePos, views.standbyPhaseRot, newDelay);
    // The fog call is made at once and does not wait for newDelay.
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) map->FogOfWarClose(kFogCloseSeconds);
}

void CameraScroll::ShowBattlePhaseView(float newDelay) {
    RequestView(views.battlePhasePos, views.battlePhaseRot, newDelay);
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) map->FogOfWarOpen(0);
}

void CameraScroll::ShowCustomView(Vec3 pos, Quat rot, float newDelay) {
    RequestView(AdjustCustomPosition(pos, ScreenHeightOverWidth()), rot, newDelay);
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) map->FogOfWarOpen(0);
}

void CameraScroll::RequestView(Vec3 pos, Quat rot, float newDelay) {
    // Asking again for the view that is the target keeps the wait it had.
    if (curCameraPos != pos) delay = newDelay;
    curCameraPos = pos;
    curCameraRot = rot;
    // Two running routines would both write the camera's position, so the old one stops first. The
    // new one serves its wait from the start.
    viewChangingEtor.Stop();
    viewChangingEtor = StartRoutine(ViewChange());
}

Routine CameraScroll::ViewChange() {
    co_await Seconds(delay);
    co_await NextFrame();
    const Ref<Object> camera = GetObject();
    while (true) {
        // Each frame covers a share of what is left, so the move slows as it nears the target: at
        // 60 frames per second about 0.057 of the rest.
        const float t = viewChangeSpeed * Clock::Delta();
        camera->SetLocalPosition(Lerp(camera->LocalPosition(), curCameraPos, t));
        camera->SetLocalRotation(Lerp(camera->LocalRotation(), curCameraRot, t));
        // Position and rotation must both have arrived, since either may lag behind the other.
        if (Distance(camera->LocalPosition(), curCameraPos) <= kArrivedDistance &&
            AngleBetween(camera->LocalRotation(), curCameraRot) <= kArrivedDegrees) {
            break;
        }
        co_await NextFrame();
    }
    co_await NextFrame();
    // Removes the small remainder the thresholds allow, so the camera rests exactly on the target.
    camera->SetLocalPosition(curCameraPos);
    camera->SetLocalRotation(curCameraRot);
}

}  // namespace duelgate
