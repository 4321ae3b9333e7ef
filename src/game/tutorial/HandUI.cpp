/*
 * Places a pointing hand over a target and can keep it there. `SetData` stores the target and the
 * scaled offset, then `Place` sets the position; `OnFrame` repeats that for a following hand.
 */
#include "game/tutorial/HandUI.h"

#include "game/ui/framework/UIManagerBase.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Image.h"

namespace duelgate {

REGISTER_COMPONENT(HandUI);

namespace {
constexpr float kLobbyHeight = 1920;
}

void HandUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("ringAnimator", ringAnimator);
    fields.Optional("handAnimator", handAnimator);
    fields.Optional("ringImg", ringImg);
    fields.Optional("handImg", handImg);
}

float HandUI::LobbyScale() {
    Ref<UIManager_MainLobby> lobby;
    if (!UIManagerBase::TryGetManager(lobby) || !lobby->Rtf()) return 1;
    const float height = lobby->Rtf()->Size().y;
    // A lobby 2400 high gives 0.8, so an offset of 100 becomes 80. Without a lobby or a positive
    // height, 1 leaves offsets unchanged.
    return height > 0 ? kLobbyHeight / height : 1;
}

void HandUI::SetData(Ref<Object> parent, Ref<Object> target, Vec3 newOffset, bool following) {
    const float scale = LobbyScale();
    offset = Vec3(newOffset.x * scale, newOffset.y * scale, 0);
    isFollowing = following;
    targetGobj = target;
    const Ref<Object> self = GetObject();
    // A null parent leaves the hand where it hangs.
    if (parent && self->Parent() != parent) self->SetParent(parent);
    self->SetLocalScale(1);
    Place();
}

void HandUI::Place() {
    Vec3 base(0);
    if (targetGobj) {
        base = targetGobj->Position();
        // The middle of what it points at, wherever that object's pivot lies: a button anchored to an edge turns on
        // that edge.
        if (const Ref<UiRect> rect = targetGobj->GetRect()) {
            const std::array<Vec3, 4> corners = rect->WorldCorners();
            // Corners 0 and 2 lie opposite each other: (0, 0) and (200, 100) give (100, 50).
            base = (corners[0] + corners[2]) * 0.5f;
        }
    }
    GetObject()->SetPosition(base + offset);
}

void HandUI::Open() {
    Log::Info("Open Hand UI");
    UIBase::Open();
}

void HandUI::Close() {
    GetObject()->SetParent(nullptr);
    UIBase::Close();
}

void HandUI::OnFrame() {
    // Without the target check, `Place` would send the hand to the zero point plus the offset when
    // there is no target.
    if (isFollowing && targetGobj) Place();
}

}  // namespace duelgate
