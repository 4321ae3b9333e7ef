/*
 * Keeps the spell that each side has in standby and shows it on the clients. Static lookups go
 * from a side to its field in the match's map and from there to the left or right stone. On the
 * server, `SetSpell` fills the synced fields and sends the button call in two forms, the real key
 * to the side's own client and a masked one to the rest; `Use` frees the stone again. A stone
 * counts as free purely by its key, so `spellKey` is the state that the lookups, the masking and
 * the look depend on.
 */
#include "game/battle/skills/SpellStone.h"

#include <algorithm>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_SpellButton.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"

namespace duelgate {

REGISTER_COMPONENT(SpellStone);

namespace {

constexpr std::string_view kNotImplemented = "SpellStone : {0}, ESpellStonePosition({1}) is not implemented.";

// Null when there is no match map or the map has no field for the side, so callers check it before
// they ask for stones.
Ref<PlayerField> FieldOf(FieldType ownerField) {
    const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
    Ref<PlayerField> field;
    if (map) map->TryGetField(ownerField, field);
    return field;
}

}  // namespace

void SpellStone::Describe(Fields& fields) {
    fields.Required("ownerField", ownerField);
    fields.Required("position", position);
    fields.Optional("spellStoneAnimator", spellStoneAnimator);
    fields.Optional("projectileSpawnTf", projectileSpawnTf);
}

Ref<SpellStone> SpellStone::GetSpellStone(FieldType ownerField, ESpellStonePosition pos) {
    Ref<SpellStone> stone;
    TryGetSpellStone(ownerField, pos, stone);
    return stone;
}

// `stone` is reset first, so a failed lookup never leaves the caller with an older stone. The
// result is also false when the field exists but its stone at that position is null.
bool SpellStone::TryGetSpellStone(FieldType ownerField, ESpellStonePosition pos, Ref<SpellStone>& stone) {
    stone = nullptr;
    const Ref<PlayerField> field = FieldOf(ownerField);
    if (!field) return false;
    switch (pos) {
        case ESpellStonePosition::Left: stone = field->LeftSpellStone(); break;
        case ESpellStonePosition::Right: stone = field->RightSpellStone(); break;
        case ESpellStonePosition::None: break;
        default: Log::Error(kNotImplemented, ThisMethod(), pos); break;
    }
    return static_cast<bool>(stone);
}

std::optional<std::array<Ref<SpellStone>, 2>> SpellStone::GetSpellStones(FieldType ownerField) {
    const Ref<PlayerField> field = FieldOf(ownerField);
    if (!field) return std::nullopt;
    // Either entry may be null even when the pair is present; the loops over it test each stone.
    return std::array{field->LeftSpellStone(), field->RightSpellStone()};
}

bool SpellStone::TryGetAllocatableSpellStone(FieldType ownerField, Ref<SpellStone>& stone) {
    stone = nullptr;
    const auto stones = GetSpellStones(ownerField);
    if (!stones) return false;
    // The array order gives the left stone its precedence: the right one is reached only when the
    // left is missing or filled.
    for (const Ref<SpellStone>& candidate : *stones) {
        if (candidate && candidate->isAllocatable()) {
            stone = candidate;
            return true;
        }
    }
    return false;
}

// True as soon as one stone is filled. Missing stones count as not filled, and so does a side
// without a field.
bool SpellStone::IsAllocatedSpell(FieldType ownerField) {
    const auto stones = GetSpellStones(ownerField);
    if (!stones) return false;
    for (const Ref<SpellStone>& stone : *stones) {
        if (stone && !stone->isAllocatable()) return true;
    }
    return false;
}

Ref<SpellStone> SpellStone::GetMySpellStoneAtClient(ESpellStonePosition pos) {
    return GetSpellStone(PlayerInfo::GetMyFieldType(), pos);
}

bool SpellStone::IsMySpellStone(const Ref<Object>& object) {
    if (!object) return false;
    const auto stones = GetSpellStones(PlayerInfo::GetMyFieldType());
    if (!stones) return false;
    return std::ranges::any_of(*stones,
                               [&](const Ref<SpellStone>& stone) { return stone && stone->GetObject() == object; });
}

Vec2 SpellStone::GetGridPosFromAllocatePos(ESpellStonePosition pos) {
    switch (pos) {
        case ESpellStonePosition::Left: return {-1, 0};
        case ESpellStonePosition::Right: return {1, 0};
        case ESpellStonePosition::None: return {0, 0};
        default: Log::Error(kNotImplemented, ThisMethod(), pos); return {0, 0};
    }
}

// The inverse of `GetGridPosFromAllocatePos`. Exact float comparison works because -1, 0 and 1
// have exact float forms; a position such as (0.5, 0) matches nothing, is logged and becomes
// `None`.
ESpellStonePosition SpellStone::GetAllocatePosFromGridPos(Vec2 gridPos) {
    if (gridPos == Vec2{-1, 0}) return ESpellStonePosition::Left;
    if (gridPos == Vec2{1, 0}) return ESpellStonePosition::Right;
    if (gridPos != Vec2{0, 0}) {
        Log::Error("SpellStone : {0}, GridPos({1}) is not implemented.", ThisMethod(),
                   Format("({0}, {1})", gridPos.x, gridPos.y));
    }
    return ESpellStonePosition::None;
}

void SpellStone::SetSpell(const std::string& key, int spellLevel, float area) {
    spellKey = key;
    level = spellLevel;
    spellArea = area;
    // The fields must be set before this call, which reads `spellKey` for both forms of the
    // message. The match root comes last and is told whether the stone is now filled, so setting
    // the key "None" reports false.
    SendSpellButton();
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->OnSetSpellStone(this, !isAllocatable());
}

// For a spell key the audience gets the key itself and the others get "Filled". For "None" both
// get "None", since `PublicKey` passes a free key through.
void SpellStone::SendSpellButton() {
    CallRpcSetSpellButton.ToAudience(spellKey, position);
    CallRpcSetSpellButton.ToAllButAudience(PublicKey(spellKey), position);
}

// Each missing link, be it field, owner or connection, yields null.
Ref<NetConnection> SpellStone::PrivateAudience() const {
    const Ref<PlayerField> field = FieldOf(ownerField);
    const Ref<Player> player = field ? field->owner : nullptr;
    return player ? player->OwnerConnection() : nullptr;
}

std::string SpellStone::PublicKey(const std::string& key) {
    return key == kFree ? key : std::string(kFilled);
}

std::string SpellStone::Use() {
    // Copied before the key is overwritten, as the caller needs the spell that was held. `level`
    // and `spellArea` keep their old values until the next `SetSpell`.
    std::string key = spellKey;
    spellKey = std::string(kFree);
    if (IsServer()) CallRpcUse();
    return key;
}

void SpellStone::RpcSetSpellButton(const std::string& key, ESpellStonePosition stonePosition) {
    Log::Info("{0} : {1}, Field({2}) Position({3}) Key({4})", "SpellStone", "RpcSetSpellButton",
              NameOf(ownerField.Get()), NameOf(stonePosition), key);
    ClientSetSpellButton(key, stonePosition, PlayerInfo::GetMyFieldType());
}

void SpellStone::ClientSetSpellButton(const std::string& key, ESpellStonePosition stonePosition, FieldType mySide) {
    // The button and the cost display belong to the side that owns the stone; the other clients go
    // straight to the look below.
    if (mySide == ownerField) {
        const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
        if (ui && ui->BottomUI()) {
            const Ref<InGameUI_BottomUI> bottom = ui->BottomUI();
            const Ref<InGameUI_SpellButton> button = stonePosition == ESpellStonePosition::Left ? bottom->LeftSpellBtn()
                                                     : stonePosition == ESpellStonePosition::Right
                                                         ? bottom->RightSpellBtn()
                                                         : nullptr;
            if (button) button->SetSpell(key);
        }
        if (key != kFree) {
            const auto definition = StorageMaster::TryGetSpellData(key, 1);
            // The cost is read from the level 1 definition, whatever the stone's own level, and
            // shown as a negative amount: a cost of 3 gives -30.
            if (ui && definition) ui->ShowTakeCostUI(-10 * definition->cost, Position() + Vec3(-1, 3, 0));
        }
    }
    // Runs on both sides' clients, as "Filled" also differs from "None". A free key leaves the
    // look as it is; `RpcUse` is what turns it off.
    if (key != kFree) SetLook(true);
}

Ref<SpellStone> SpellStone::SpellStoneSet::GetSpellStone(ESpellStonePosition pos) const {
    Ref<SpellStone> stone;
    TryGetSpellStone(pos, stone);
    return stone;
}

bool SpellStone::SpellStoneSet::TryGetSpellStone(ESpellStonePosition pos, Ref<SpellStone>& stone) const {
    switch (pos) {
        case ESpellStonePosition::Left: stone = lSpellStone; break;
        case ESpellStonePosition::Right: stone = rSpellStone; break;
        // `None` is a valid question with an empty answer, so it is not logged, unlike an unknown
        // value.
        case ESpellStonePosition::None: stone = nullptr; break;
        default:
            stone = nullptr;
            Log::Error("{0} : {1}, ESpellStonePosition({2}) is not implemented.", "SpellStoneSet", ThisMethod(), pos);
            break;
    }
    return static_cast<bool>(stone);
}

void SpellStone::SpellStoneSet::SetSpellStone(ESpellStonePosition pos, Ref<SpellStone> stone) {
    switch (pos) {
        case ESpellStonePosition::Left: lSpellStone = stone; break;
        case ESpellStonePosition::Right: rSpellStone = stone; break;
        // Setting a stone at `None` changes neither slot.
        case ESpellStonePosition::None: break;
        default:
            Log::Error("{0} : {1}, ESpellStonePosition({2}) is not implemented.", "SpellStoneSet", ThisMethod(), pos);
            break;
    }
}

void SpellStone::RpcUse() {
    SetLook(false);
}

void SpellStone::SetLook(bool isOn) {
    // The animator is an optional field, so a stone without one simply keeps its look.
    if (spellStoneAnimator) spellStoneAnimator->SetFlag("isOn", isOn);
}

}  // namespace duelgate
