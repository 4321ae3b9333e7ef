#include "game/ui/framework/PopUpUI.h"

#include "game/fx/SoundManager.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

// The sounds are not downloaded yet while the player signs in.
void PlayUnlessSigningIn(std::string_view sfxKey) {
    if (!Scenes::IsLoaded("LoginScene")) SoundManager::PlayUISfx(sfxKey);
}

}  // namespace

void PopUpUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("registReturnAction", registReturnAction);
    fields.Optional("useOpenAnimation", useOpenAnimation);
    fields.Optional("useCloseAnimation", useCloseAnimation);
}

void PopUpUI::Verify() const {
    if (!useOpenAnimation && !useCloseAnimation) return;
    if (!PopupAnimator()) throw std::runtime_error("expected an Animator beside an animated pop-up");
    if (useOpenAnimation) PopupAnimator()->Require({.triggers = {"open"}, .states = {"open"}});
    if (useCloseAnimation) PopupAnimator()->Require({.triggers = {"close"}});
}

Ref<Animator> PopUpUI::PopupAnimator() const {
    return FindComponent<Animator>();
}

void PopUpUI::Open() {
    if (isClosing) return;
    if (bOpen) return Close();

    UIBase::Open();
    if (useOpenAnimation) PopupAnimator()->Trigger("open");
    PlayUnlessSigningIn("SFX_5007");
    bOpen = true;
    OnOpenPopUp();
}

void PopUpUI::Close() {
    if (!IsActive() || !bOpen) return;
    bOpen = false;
    // Under a hidden parent no animation would play, and the pop-up would be there again when the parent is.
    if (useCloseAnimation && IsActiveInHierarchy()) {
        PopupAnimator()->ClearTrigger("open");
        PopupAnimator()->Trigger("close");
        StartRoutine(HideAfterAnimation());
        return;
    }
    UIBase::Close();
    PlayUnlessSigningIn("SFX_5008");
    OnClosePopUP();
}

Routine PopUpUI::HideAfterAnimation() {
    isClosing = true;
    co_await Until([animator = PopupAnimator()] { return !animator->IsIn("open") && animator->Progress() > 1; });
    co_await NextFrame();
    isClosing = false;
    UIBase::Close();
    OnClosePopUP();
}

void PopUpUI::OnEnable() {
    if (registReturnAction) InputBroadcaster::Instance()->PushReturnActionListener(this, [this] { Close(); });
}

void PopUpUI::OnDisable() {
    InputBroadcaster::PopReturnActionListener(this);
    // One whose parent cut its closing short would come back with that parent, and nothing could close it.
    if (std::exchange(isClosing, false)) UIBase::Close();
}

}  // namespace duelgate
