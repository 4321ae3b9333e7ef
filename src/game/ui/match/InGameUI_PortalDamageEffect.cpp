/*
 * Flies a particle from a start point to a target along a sideways arc, then spawns a damage mark
 * at the hit-point number of the side that was hit. SetData stores the side and hands SwingFlight
 * to the inherited Begin; the flight ends in Arrive, which closes the particle and places the
 * mark.
 */
#include "game/ui/match/InGameUI_PortalDamageEffect.h"

#include <cmath>

#include "game/battle/units/SpawnMaster.h"
#include "game/fx/UIFx_OneTime.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_NexusHpBar.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/math/Scalar.h"
#include "platform/object/UiRect.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

constexpr float kSwingAmplitude = 300;
constexpr float kHalfTurn = 3.14f;

}  // namespace

REGISTER_COMPONENT(InGameUI_PortalDamageEffect);

// The sine makes the offset 0 at the start, about 300 units halfway and about 0.5 at progress 1,
// because 3.14 is slightly less than pi. Flights towards the local side swing to negative x.
float InGameUI_PortalDamageEffect::Swing(float progress, bool towardsMine) {
    return (towardsMine ? -kSwingAmplitude : kSwingAmplitude) * std::sin(progress * kHalfTurn);
}

void InGameUI_PortalDamageEffect::SetData(int newChangedAmount, float newDuration, Vec3 newStartWorldPos,
                                          Ref<UiRect> newDesRtf, FieldType newFieldType) {
    changedAmount = newChangedAmount;
    duration = newDuration;
    // SwingFlight reads the side from this field rather than from a parameter, so it is stored
    // before the routine is created.
    fieldType = newFieldType;
    Begin(newStartWorldPos, newDesRtf, SwingFlight(newDuration));
}

Routine InGameUI_PortalDamageEffect::SwingFlight(float time) {
    float remaining = time;
    const bool towardsMine = fieldType == PlayerInfo::GetMyFieldType();
    while (remaining > 0) {
        co_await NextFrame();
        remaining -= Clock::Delta();
        const float progress = time > 0 ? (time - remaining) / time : 1;
        // The last frame can overshoot the duration, so the straight part is held at 1. Arrive
        // follows in the same step and sets the exact target, which also removes the remainder of
        // the swing.
        const float along = Saturate(progress);
        SetLocalPosition(startRtfLocalPos + (desRtfLocalPos - startRtfLocalPos) * along +
                         Vec3(Swing(progress, towardsMine), 0, 0));
    }
    Arrive();
}

void InGameUI_PortalDamageEffect::Arrive() {
    SetLocalPosition(desRtfLocalPos);
    Close();
    Ref<UIFx_OneTime> mark;
    // The particle is closed by now, so a failed spawn only leaves out the mark.
    if (!SpawnMaster::TrySpawnEffect(InGameUI_NexusHpBar::DamageUfxKey, Vec3(0), kNoRotation, mark)) return;
    FindManager();
    const Ref<InGameUI_NexusHpBar> bar = uiManager ? uiManager->NexusHpBar() : nullptr;
    const Ref<UiRect> frame = !bar                                        ? nullptr
                              : fieldType == PlayerInfo::GetMyFieldType() ? bar->MyHpTextFrame()
                                                                          : bar->OtherHpTextFrame();
    // The parent is set first because the local values below are relative to it. Without a bar or
    // frame the mark keeps the parent it was spawned with.
    if (frame) mark->GetObject()->SetParent(frame->GetObject());
    mark->GetObject()->SetLocalScale(Vec3(0));
    mark->GetObject()->SetLocalPosition({0, 0, -5});
    mark->GetObject()->SetLocalRotation(kNoRotation);
    mark->On();
}

}  // namespace duelgate
