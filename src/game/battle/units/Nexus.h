#pragma once

#include "game/battle/units/FieldType.h"
#include "platform/replication/Replicated.h"
#include "platform/routine/Event.h"

namespace duelgate {

class Animator;
class Fx_Switch;

/// A side's nexus, whose hit points decide the match. Only the server changes them.
// PENDING: bodies
class Nexus : public Replicated {
public:
    using OnGameEnd = Event<void()>;
    using OnDamagedNexus = Event<void(Ref<Nexus> nexus)>;

    /// A nexus that must not be destroyed never stays at this or less.
    static constexpr int kCantDestroyFloor = 4;

    void Describe(Fields& fields) override;

    int MaxHp() const { return maxHp; }
    int NowHp() const { return nowHp; }
    Ref<Object> PortalFx() const { return portalFx; }
    bool CantDestroy() const { return IsCantDestroy; }
    bool CompareFieldType(FieldType type) const { return ownerField == type; }

    // Server

    void SetStartNexusHp(int hp);

    /// Raises `onNexusDamaged` for damage, and `onGameEnd` below 1.
    void SetNexusHp(int hp, bool isDmg);

    // Client

    void DestroyReadyFx();
    Routine Destroy();

    Synced<FieldType> ownerField{this, FieldType::NONE};
    Synced<int32_t> maxHp{this, &Nexus::HookNexusMaxHp};
    Synced<int32_t> nowHp{this, &Nexus::ChangeNexusHp};

    CLIENT_CALL(RpcDamageNexus);
    CLIENT_CALL(RpcUpdateNexusHpUi);

    OnGameEnd onGameEnd;
    OnDamagedNexus onNexusDamaged;

protected:
    void OnClientSpawn() override;

    void HookNexusMaxHp(int32_t hp);
    void ChangeNexusHp(int32_t hp);

private:
    Ref<Animator> animator;
    Ref<Object> portalFx;
    Ref<Fx_Switch> clientPortalFx;
    bool IsCantDestroy = false;
};

}  // namespace duelgate
