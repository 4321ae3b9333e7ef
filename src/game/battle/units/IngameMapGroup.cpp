/*
 * Finds the parts of the battle map by side and runs its gateway, fog and shake. The side lookups
 * share one search over the lists filled from content, and each `TryGet` form wraps the matching
 * `Get`. The gateway keeps a flag so that only a change of state reaches its animator. Opening and
 * closing the fog start the same fade routine with another target and speed, and each stops the
 * fade that runs before it starts its own.
 */
#include "game/battle/units/IngameMapGroup.h"

#include <algorithm>

#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(IngameMapGroup);

namespace {

constexpr float kFogFadeSeconds = 1;

/// The opening fade counts time twice as fast, so the fog clears in half the time that it takes to close.
constexpr float kOpeningTimeFactor = 2;
constexpr float kClosingTimeFactor = 1;

// Skips empty entries, so a list may have gaps. If two entries match, the first in list order
// wins; if none does, the result is null.
template <class T, class Match>
Ref<T> FirstOf(const std::vector<Ref<T>>& list, Match match) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Ref<T>& entry) { return entry && match(*entry); });
    return found == list.end() ? nullptr : *found;
}

}  // namespace

void IngameMapGroup::Describe(Fields& fields) {
    fields.Optional("mapAnimator", mapAnimator);
    fields.Optional("gateWayAnimator", gateWayAnimator);
    fields.Optional("fogOfWarRenderers", fogOfWarRenderers);
    fields.Required("playerFields", playerFields);
    fields.Optional("playerInfos", playerInfos);
    fields.Required("portals", portals);
    fields.Required("ingameFieldArea", ingameFieldArea);
}

Ref<IngameMapGroup> IngameMapGroup::OfMatch() {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance(); root && root->ingameMapGroup) {
        return root->ingameMapGroup;
    }
    return lastWoken;
}

Ref<PlayerField> IngameMapGroup::FieldOfMatchRoot(FieldType ownerField) {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    Ref<PlayerField> field;
    // Reads the root's map directly instead of calling `OfMatch`, so the map that woke last is
    // never used in its place.
    if (!root || !root->ingameMapGroup || !root->ingameMapGroup->TryGetField(ownerField, field)) return nullptr;
    return field;
}

void IngameMapGroup::OnWake() {
    lastWoken = this;
}

Ref<PlayerField> IngameMapGroup::GetField(FieldType ownerField) const {
    return FirstOf(playerFields, [ownerField](const PlayerField& field) { return field.CompareFieldType(ownerField); });
}

bool IngameMapGroup::TryGetField(FieldType ownerField, Ref<PlayerField>& playerField) const {
    // The output is overwritten even when nothing is found, so a failed call leaves it null rather
    // than at its earlier value.
    playerField = GetField(ownerField);
    return static_cast<bool>(playerField);
}

Ref<PlayerInfo> IngameMapGroup::GetPlayerInfo(FieldType ownerField) const {
    return FirstOf(playerInfos, [ownerField](const PlayerInfo& info) { return info.CompareFieldType(ownerField); });
}

bool IngameMapGroup::TryGetPlayerInfo(FieldType ownerField, Ref<PlayerInfo>& playerInfo) const {
    playerInfo = GetPlayerInfo(ownerField);
    return static_cast<bool>(playerInfo);
}

Ref<Nexus> IngameMapGroup::GetPortal(FieldType ownerField) const {
    return FirstOf(portals, [ownerField](const Nexus& portal) { return portal.ownerField == ownerField; });
}

bool IngameMapGroup::TryGetPortal(FieldType ownerField, Ref<Nexus>& portal) const {
    portal = GetPortal(ownerField);
    return static_cast<bool>(portal);
}

void IngameMapGroup::StartMapShake() {
    if (mapAnimator) mapAnimator->Trigger("Attacked");
}

void IngameMapGroup::GateWayOpen(float /*duration*/) {
    // A repeated call triggers nothing, because the flag already says open. The opposite trigger
    // is cleared first, so that a close request still waiting does not compete with this one.
    if (gateWayAnimator && !gateWayOpened) {
        gateWayAnimator->ClearTrigger("Close");
        gateWayAnimator->Trigger("Open");
    }
    // Set even without an animator, so the logical state of the gateway does not depend on the
    // visuals.
    gateWayOpened = true;
}

void IngameMapGroup::GateWayClose(float /*duration*/) {
    if (gateWayAnimator && gateWayOpened) {
        gateWayAnimator->ClearTrigger("Open");
        gateWayAnimator->Trigger("Close");
    }
    gateWayOpened = false;
}

void IngameMapGroup::FogOfWarOpen(float delay) {
    // Both fades write the same alpha every frame, so either one left running would fight the new
    // one. `FogOfWarClose` stops both for the same reason.
    FogOfWarclosingEtor.Stop();
    FogOfWarOpeningEtor.Stop();
    FogOfWarOpeningEtor = StartRoutine(FogOfWarFade(delay, 0, kOpeningTimeFactor));
}

void IngameMapGroup::FogOfWarClose(float delay) {
    FogOfWarclosingEtor.Stop();
    FogOfWarOpeningEtor.Stop();
    FogOfWarclosingEtor = StartRoutine(FogOfWarFade(delay, 1, kClosingTimeFactor));
}

// Fades every fog renderer to `target`, where 0 is clear and 1 is closed. The parameters are taken
// by value, since the routine goes on after its caller has returned.
Routine IngameMapGroup::FogOfWarFade(float delay, float target, float timeFactor) {
    if (delay > 0) co_await Seconds(delay);
    float timer = 0;
    // Read after the delay, so a fade that replaces an unfinished one goes on from the alpha on
    // screen. The first renderer speaks for all of them; without it the start equals the target
    // and there is no visible fade.
    const float startAlpha =
        !fogOfWarRenderers.empty() && fogOfWarRenderers[0] ? fogOfWarRenderers[0]->CurrentMaterial().tint.a : target;
    co_await NextFrame();
    while (timer < kFogFadeSeconds) {
        // Opening from alpha 1 with frames of 0.125 seconds adds 0.25 a frame, so the alpha goes
        // 0.75, 0.5, 0.25, 0 and the fade takes half a second.
        timer += Clock::Delta() * timeFactor;
        // The last step can take `timer` past the end: at 1.1 an opening fade would reach -0.1,
        // which the clamp turns into 0.
        SetFogAlpha(std::clamp(startAlpha + (target - startAlpha) * (timer / kFogFadeSeconds), 0.0f, 1.0f));
        // Leaves before another wait, so the exact target is set in the same frame as the last
        // step.
        if (timer >= kFogFadeSeconds) break;
        co_await NextFrame();
    }
    SetFogAlpha(target);
}

void IngameMapGroup::SetFogAlpha(float alpha) {
    for (const Ref<Renderer>& fog : fogOfWarRenderers) {
        // The whole tint is replaced, so a fade also resets the colour to this grey.
        if (fog) fog->OwnMaterial().tint = Color{0.5f, 0.5f, 0.5f, alpha};
    }
}

}  // namespace duelgate
