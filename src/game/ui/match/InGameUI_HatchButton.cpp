/*
 * Holds a pooled button over one unit. SetTarget binds the unit and the click action, each frame
 * moves the button after the unit, and Close gives the object back to its pool.
 */
#include "game/ui/match/InGameUI_HatchButton.h"

#include "game/assets/ObjectPool.h"
#include "game/battle/units/Character.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/object/Fields.h"

namespace duelgate {

namespace {

constexpr std::string_view kPoolKey = "IngameUI_HatchBtn";

}  // namespace

REGISTER_COMPONENT(InGameUI_HatchButton);

void InGameUI_HatchButton::Describe(Fields& fields) {
    InGameUI_UnitButton::Describe(fields);
    fields.Required("buttonGroup", buttonGroup);
    fields.Required("btn", btn);
}

void InGameUI_HatchButton::SetTarget(Ref<Character> character, std::function<void()> onClick) {
    Register();
    targetCharacter = character;
    if (character) PlaceOver(*GetObject(), *character);
    GetObject()->SetLocalScale(1);
    GetObject()->SetLocalRotation(kNoRotation);
    // The button object is reused, so earlier listeners are removed before the new one is added.
    // An empty action leaves the button without any.
    btn->OnClickEvent.RemoveAll();
    action = std::move(onClick);
    if (action) btn->OnClickEvent.Add(this, [this] { action(); });
}

void InGameUI_HatchButton::OnFrame() {
    // Hiding keeps the target, but following it again does not bring the group back; that takes a
    // call of Show.
    if (!targetCharacter || !IsFollowable(*targetCharacter)) {
        Hide();
        return;
    }
    PlaceOver(*GetObject(), *targetCharacter);
}

void InGameUI_HatchButton::Show() {
    buttonGroup->SetActive(targetCharacter && targetCharacter->EqualPosState(EPositionState::Standby));
}

void InGameUI_HatchButton::Hide() {
    buttonGroup->SetActive(false);
}

void InGameUI_HatchButton::Close() {
    Hide();
    // The unit is released first so that the pooled button holds on to nothing.
    targetCharacter = nullptr;
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

}  // namespace duelgate
