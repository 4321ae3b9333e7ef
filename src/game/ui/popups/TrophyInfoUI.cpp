/*
 * Shows a trophy record as an icon with a picture, a notice badge and an animation. Slot trophies
 * and new trophies both end in Draw, which sets the picture and badge and then hands over to the
 * animation methods. Apart from the close for a null record, these clear pending triggers before
 * firing one, so that an earlier request does not play afterwards. The animator and the badge are
 * optional and are tested before use.
 */
#include "game/assets/ResourceManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TrophyData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/popups/TrophyPopUpSteps.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "platform/animation/Animator.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace duelgate {
namespace {

using enum ETrophyStatus;

// Close is not in the list, so ResetTrigger leaves it as it is.
const std::vector<std::string> kIconTriggers = {"Create", "Idle", "OpenIdle", "NotOpen"};

}  // namespace

REGISTER_COMPONENT(TrophyInfoUI);

void TrophyInfoUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("trophyImage", trophyImage);
    fields.Optional("animator", animator);
    fields.Optional("updatedUI", updatedUI);
    fields.Optional("animationCurve", animationCurve);
}

void TrophyInfoUI::Verify() const {
    UIBase::Verify();
    if (animator) animator->Require({.triggers = {"Create", "Idle", "NotOpen", "OpenIdle", "Close"}});
}

void TrophyInfoUI::SlotUpdateUI(std::shared_ptr<SlotTrophyData> data, bool animated) {
    Draw(data.get(), animated);
}

void TrophyInfoUI::NewTrophyUpdateUI(std::shared_ptr<NewTrophyData> data, bool animated) {
    Draw(data.get(), animated);
}

// A null record and one with an empty guid both count as no trophy for the picture and badge, but
// only null makes the animation close; an empty record still plays by its status. If no sprite
// matches the code, the picture keeps its former sprite and visibility.
void TrophyInfoUI::Draw(const TrophyData* data, bool animated) {
    if (!data || data->Guid().empty()) {
        trophyImage->SetEnabled(false);
        DeactiveNoticeIcon();
    } else {
        if (const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(data->ItemCode())) {
            trophyImage->SetSprite(sprite);
            trophyImage->SetEnabled(true);
        }
        if (data->status == SLOT_NOT_CHOOSED) {
            ActiveNoticeIcon();
        } else {
            DeactiveNoticeIcon();
        }
    }
    if (animated) {
        StartAnimation(data);
    } else {
        StopAnimation();
    }
}

void TrophyInfoUI::StartAnimation(const TrophyData* data) {
    if (!animator) return;
    if (!data) return animator->Trigger("Close");
    ResetTrigger();
    switch (data->status) {
        case SLOT_NOT_CHOOSED: animator->Trigger("NotOpen"); break;
        case SLOT_IN_COOLTIME:
        case SLOT_COOLTIME_DONE: animator->Trigger("Idle"); break;
    }
}

// The check is on the store's slot, not on the record last drawn.
void TrophyInfoUI::StartAnimation(ETrophyAnimStatus status) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store || !store->GetSlotTrophyData()) return Log::Info("{0} : the slot holds no trophy", Here());
    if (!animator) return;
    ResetTrigger();
    switch (status) {
        case ETrophyAnimStatus::CREATE: animator->Trigger("Create"); break;
        case ETrophyAnimStatus::IDLE: animator->Trigger("Idle"); break;
        case ETrophyAnimStatus::NOTCHOOSE: animator->Trigger("NotOpen"); break;
        case ETrophyAnimStatus::OPENABLE: animator->Trigger("OpenIdle"); break;
        case ETrophyAnimStatus::CLOSE: animator->Trigger("Close"); break;
    }
}

void TrophyInfoUI::StopAnimation() {
    if (!animator) return;
    ResetTrigger();
    animator->Trigger("Idle");
}

void TrophyInfoUI::ResetTrigger() {
    if (!animator) return;
    for (const std::string& trigger : kIconTriggers) animator->ClearTrigger(trigger);
}

// If a condition fails, a badge that already shows stays on; hiding it is left to
// DeactiveNoticeIcon.
void TrophyInfoUI::ActiveNoticeIcon() {
    if (updatedUI && UserInfo::Instance().isCompletedAllTutorial() && !IsChancePopUpShown()) {
        updatedUI->SetActive(true);
    }
}

void TrophyInfoUI::DeactiveNoticeIcon() {
    if (updatedUI) updatedUI->SetActive(false);
}

}  // namespace duelgate
