/*
 * Keeps the hit points of one side's nexus and shows their changes. The server sets the synced
 * values, whose hooks pass them on to the hit point bar on clients, while a separate client call
 * plays the hit reaction. RpcUpdateNexusHpUi fills the bar again from the stored values. The
 * collapse is a timed routine, apart from the hit point logic, which only raises onGameEnd.
 */
#include "game/battle/units/Nexus.h"

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/fx/CameraShake.h"
#include "game/fx/FxBase.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_NexusHpBar.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(Nexus);

namespace {

constexpr std::string_view kHitFx = "CFX_0008";
constexpr std::string_view kPortalFx = "CFX_0007";
constexpr std::string_view kExplosionFx = "CFX_0009";
constexpr std::string_view kDestroyReadyFx = "CFX_0034";
constexpr float kCollapseDelaySeconds = 1.5f;

}  // namespace

// The animator is optional, so its triggers are guarded.
void Nexus::Describe(Fields& fields) {
    fields.Required("ownerField", ownerField);
    fields.Optional("animator", animator);
    fields.Required("portalFx", portalFx);
    fields.Optional("IsCantDestroy", IsCantDestroy);
}

void Nexus::SetStartNexusHp(int hp) {
    maxHp = hp;
    nowHp = hp;
}

void Nexus::SetNexusHp(int hp, bool isDmg) {
    nowHp = hp;
    // The floor is applied before the end check, so a protected nexus cannot end the match: a
    // request for 2 or -10 hit points leaves it at 5.
    if (IsCantDestroy && nowHp <= kCantDestroyFloor) nowHp = kCantDestroyFloor + 1;
    // Raised on each call that leaves the value below 1, so further hits on a fallen nexus raise
    // it again. It precedes the damage event, so listeners to the end run first.
    if (nowHp < 1 && onGameEnd) onGameEnd.Raise();
    if (isDmg) {
        if (onNexusDamaged) onNexusDamaged.Raise(this);
        CallRpcDamageNexus();
    }
}

void Nexus::RpcDamageNexus() {
    if (animator) animator->Trigger("Attacked");
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(kHitFx, GetObject()->Position(), Rotation());
    if (!fx) return;
    // The local position is zeroed after attaching, so the effect sits at the origin of the
    // portal's parent.
    if (portalFx) fx->GetObject()->SetParent(portalFx->Parent());
    fx->GetObject()->SetLocalPosition(Vec3{0});
    fx->On(nullptr);
}

namespace {

// Null when the match interface is absent; callers then skip the display.
Ref<InGameUI_NexusHpBar> HpBar() {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    return ui ? ui->NexusHpBar() : nullptr;
}

}  // namespace

void Nexus::RpcUpdateNexusHpUi() {
    if (const Ref<InGameUI_NexusHpBar> bar = HpBar()) {
        const bool isMine = ownerField.Get() == PlayerInfo::GetMyFieldType();
        bar->SetNexusMapHp(maxHp.Get(), isMine);
        bar->SetNexusHp(nowHp.Get(), isMine);
    }
}

void Nexus::OnClientSpawn() {
    // The stored reference keeps a repeated spawn from adding a second portal effect.
    if (clientPortalFx || !portalFx) return;
    clientPortalFx = SpawnMaster::SpawnEffect<Fx_Switch>(kPortalFx, GetObject()->Position(), Rotation());
    if (!clientPortalFx) return;
    clientPortalFx->GetObject()->SetParent(portalFx);
    clientPortalFx->GetObject()->SetLocalPosition(Vec3{0});
    clientPortalFx->GetObject()->SetLocalScale(1);
    clientPortalFx->On(nullptr);
}

void Nexus::HookNexusMaxHp(int32_t hp) {
    maxHp = hp;
    // Each side's maximum comes from its own rank score, so the bar keeps one for each.
    if (const Ref<InGameUI_NexusHpBar> bar = HpBar())
        bar->SetNexusMapHp(hp, ownerField.Get() == PlayerInfo::GetMyFieldType());
}

void Nexus::ChangeNexusHp(int32_t hp) {
    nowHp = hp;
    if (const Ref<InGameUI_NexusHpBar> bar = HpBar())
        bar->SetNexusHp(hp, ownerField.Get() == PlayerInfo::GetMyFieldType());
}

void Nexus::DestroyReadyFx() {
    const Vec3 at = portalFx ? portalFx->Position() : GetObject()->Position();
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(kDestroyReadyFx, at, Rotation())) {
        fx->On(nullptr);
    }
}

// The portal disappears and the explosion starts at once. The animation and a second, longer shake
// follow 1.5 s later, so the routine has to be run to its end for the model to collapse.
Routine Nexus::Destroy() {
    if (portalFx) portalFx->SetActive(false);
    CameraShake::StartShake(1.5f, 0.4f, 1, 0.05f);
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) map->StartMapShake();
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(kExplosionFx, GetObject()->Position())) {
        fx->On(nullptr);
    }
    co_await Seconds(kCollapseDelaySeconds);
    CameraShake::StartShake(0.5f, 1.6f, 1, 0);
    if (animator) animator->Trigger("Destroy");
}

}  // namespace duelgate
