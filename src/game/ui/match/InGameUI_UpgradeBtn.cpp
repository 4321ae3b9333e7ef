/*
 * Binds a pooled button to a character, shows that character's cost and runs the caller's action
 * on a tap. The frame update keeps it over the character and hides it when it may no longer be
 * followed; `Show` is what brings it back. `Close` drops the target and returns the object to the
 * pool.
 */
#include "game/ui/match/InGameUI_UpgradeBtn.h"

#include "game/assets/ObjectPool.h"
#include "game/battle/units/Character.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/Fields.h"
#include "platform/text/Text.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

constexpr std::string_view kPoolKey = "IngameUI_UpgradeBtn";

}  // namespace

REGISTER_COMPONENT(InGameUI_UpgradeBtn);

void InGameUI_UpgradeBtn::Describe(Fields& fields) {
    InGameUI_UnitButton::Describe(fields);
    fields.Required("buttonGroup", buttonGroup);
    fields.Optional("costTxt", costTxt);
    fields.Required("btn", btn);
}

void InGameUI_UpgradeBtn::OnStart() {
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
}

void InGameUI_UpgradeBtn::SetTarget(Ref<Character> character, std::function<void()> onClick) {
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
    Register();
    targetCharacter = character;
    // Parent first, then the place, because the place is local to the parent.
    if (uiManager && uiManager->OffenceButtonLayer) GetObject()->SetParent(uiManager->OffenceButtonLayer);
    if (character) PlaceOver(*GetObject(), *character);
    GetObject()->SetLocalScale(1);
    GetObject()->SetLocalRotation(kNoRotation);
    // Written at binding; the frame update does not refresh it.
    if (costTxt && character) costTxt->SetText(ToText(character->GetCost()));
    // Cleared even when no new action comes, so that a reused button does not keep the handler of
    // its last binding.
    btn->OnClickEvent.RemoveAll();
    action = std::move(onClick);
    // Calling an empty `std::function` throws, so a handler is added only for a real action.
    if (action) btn->OnClickEvent.Add(this, [this] { action(); });
}

void InGameUI_UpgradeBtn::OnFrame() {
    // The null test must stand first, as the second test dereferences the target.
    if (!targetCharacter || !IsFollowable(*targetCharacter)) {
        Hide();
        return;
    }
    PlaceOver(*GetObject(), *targetCharacter);
}

void InGameUI_UpgradeBtn::Show() {
    buttonGroup->SetActive(targetCharacter && targetCharacter->EqualPosState(EPositionState::Standby));
}

void InGameUI_UpgradeBtn::Hide() {
    buttonGroup->SetActive(false);
}

void InGameUI_UpgradeBtn::Close() {
    Hide();
    targetCharacter = nullptr;
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

}  // namespace duelgate
