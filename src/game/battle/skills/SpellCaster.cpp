/*
 * Turns touches into a spell cast or its cancellation. `SetSpell` opens a cast by setting the key,
 * `InputSpellCast` then moves the area marker, and lifting the finger can lead to `UseSpell` or
 * `CancelCasting`, which reset the key and the stone. A key of "None" means that no cast is open,
 * and touches are then ignored, as they are outside a battle turn. The target is read back from
 * the marker's position.
 */
#include "game/battle/skills/SpellCaster.h"

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/FieldArea.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/Selector.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_SpellButton.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(SpellCaster);

void SpellCaster::Describe(Fields& fields) {
    fields.Required("spellAreaObj", spellAreaObj);
}

void SpellCaster::Init() {
    // Removed before it is added, so that a repeated `Init` does not leave two listeners that
    // handle each touch twice.
    InputManager::UnregistInputEvent(this, &SpellCaster::InputSpellCast);
    InputManager::RegistInputEvent(this, &SpellCaster::InputSpellCast);
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (!ui || !ui->BottomUI()) return;
    leftSpellButton = ui->BottomUI()->LeftSpellBtn();
    rightSpellButton = ui->BottomUI()->RightSpellBtn();
    for (const Ref<InGameUI_SpellButton>& button : {leftSpellButton, rightSpellButton}) {
        if (button) button->caster = this;
    }
}

Ref<InGameUI_SpellButton> SpellCaster::ButtonAt(ESpellStonePosition position) const {
    switch (position) {
        case ESpellStonePosition::Left: return leftSpellButton;
        case ESpellStonePosition::Right: return rightSpellButton;
        default: return nullptr;
    }
}

void SpellCaster::SetSpell(const std::string& key, ESpellStonePosition position) {
    spellKey = key;
    stonePosition = position;
    if (spellAreaObj) {
        const Ref<SpellStone> stone = SpellStone::GetMySpellStoneAtClient(position);
        // An area of 5 with an inverse tile size of 0.5 gives 5 * 0.5 * 0.4 = 1. Without a stone
        // the marker shrinks to 0 in x and z.
        const float s = (stone ? stone->spellArea.Get() : 0) * FieldArea::tileSizeInverseAvg * kMarkerScale;
        spellAreaObj->SetLocalScale(Vec3(s, 1, s));
    }
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->OnSetSpellCaster(this, true);
}

void SpellCaster::ShowSpellCastPosition(Vec3 point) {
    if (spellAreaObj) spellAreaObj->SetPosition(point);
}

void SpellCaster::InputSpellCast(InputData& input, EInputType type) {
    if (!GameTurnBase::IsBattleTurn() || !isCasting()) return;
    switch (type) {
        case EInputType::PointDown:
            ShowSpellCastPosition(input.clickPos);
            if (spellAreaObj) spellAreaObj->SetActive(true);
            break;
        case EInputType::Drag:
            // `input` is a reference, so the caller sees the new point too. If the ray hits
            // nothing, the marker goes to the point that came with the touch.
            if (const std::optional<RayHit> hit =
                    Selector::CastFromMainCamera(Vec2(input.screenPos), Selector::AllButUnits())) {
                input.clickPos = hit->point;
            }
            ShowSpellCastPosition(input.clickPos);
            break;
        case EInputType::PointUp: {
            // `PointDown` shows the marker, so lifting a finger that was put down before the cast
            // opened does not cast.
            if (!spellAreaObj || !spellAreaObj->IsActive()) break;
            const std::optional<RayHit> hit =
                Selector::CastFromMainCamera(Vec2(input.screenPos), Selector::AllButUnits());
            if (!hit || !hit->object) break;
            // Anything else, a unit or the open ground, keeps the cast open.
            if (hit->object->Tag() == kFieldAreaTag) {
                // The ray only chooses between casting and giving up. The target stays where the
                // last press or drag put the marker.
                UseSpell();
            } else if (hit->object->Tag() == kCancelAreaTag) {
                CancelCasting();
            }
            break;
        }
    }
}

void SpellCaster::UseSpell() {
    if (spellKey == "None") return;
    const Vec3 target = spellAreaObj ? spellAreaObj->Position() : Vec3(0);
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        if (const Ref<Player> player = root->GetPlayer(PlayerInfo::GetMyFieldType())) {
            player->CallCmdUseSpell(spellKey, stonePosition, target);
        }
        // Runs while the key is still set, so `isCasting` is still true during this call.
        root->OnSpellUse(target);
    }
    // The button is found through `stonePosition`, so this has to come before the reset below.
    if (const Ref<InGameUI_SpellButton> button = ButtonAt(stonePosition)) button->UseSpell();
    if (spellAreaObj) spellAreaObj->SetActive(false);
    stonePosition = ESpellStonePosition::None;
    spellKey = "None";
}

void SpellCaster::CancelCasting() {
    if (spellAreaObj) spellAreaObj->SetActive(false);
    if (const Ref<InGameUI_SpellButton> button = ButtonAt(stonePosition)) button->CancelCasting();
    stonePosition = ESpellStonePosition::None;
    spellKey = "None";
    // Comes after the reset, so `isCasting` is already false when the game manager hears of the
    // end.
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->OnSetSpellCaster(this, false);
}

}  // namespace duelgate
