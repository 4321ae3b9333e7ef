#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/units/AiBase.h"
#include "game/battle/units/Unit.h"

namespace duelgate {

class Material;
class InGameUI_UnitLockBtn;

/// A unit placed from a character or building card; the two spell-stone towers of each side are characters too. It
/// stands at its origin in standby, fights under its battle AI, and, when it dies in battle, comes back to its origin
/// at the next standby unless it is removed for want of a lock.
class Character : public Unit {
public:
    void Describe(Fields& fields) override;

    EUnitType unitType() const override { return IsBuilding ? EUnitType::Building : EUnitType::Character; }
    void ChangePositionStateToClient() override;
    /// On a pure client it always attaches the row of `lv`, so that a reused character shows its new life.
    void OnClientActiveUnit(int lv) override;
    void Move() override;
    void OffenceSpawn(Vec3 /*position*/, Quat /*rotation*/, Ref<Nexus> /*targetNexus*/) override {}
    void OnServerStandbyReady() override;
    void OnServerBattleReady() override;
    void SetData(std::shared_ptr<const UnitData> row) override;

    /// Returns at once when the character is already dead.
    void OnDie(bool isCompleteDie, bool showFx) override;

    void DestroySelf() override;
    void MonsterBattlePhaseEndProcess() override;
    void BattlePhaseEndProcess() override;
    void Initialize() override;
    void ChangePositionState(EPositionState state) override;
    int GetCost() const override;

    Vec3 OriginPos() const { return originPos; }
    void SetOriginPos(Vec3 position) { originPos = position; }
    std::shared_ptr<const CharacterData> CharData() const;
    std::shared_ptr<AiBase> BattleAI() const { return battleAI; }
    Ref<Renderer> FieldCircle() const { return fieldCircle; }
    bool IsCanReallcate() const { return isLocked || freeLockCount > 0 || isReturned; }
    bool IsReturned() const { return isReturned; }
    void SetReturned(bool returned) { isReturned = returned; }
    int FreeLockCount() const { return freeLockCount; }
    Ref<InGameUI_UnitLockBtn> LockButton() const { return unitLockBtnUI; }
    void SetLockButton(Ref<InGameUI_UnitLockBtn> button) { unitLockBtnUI = button; }

    void SetAi();
    void ChangeAi(EAiType type);

    // Placement, on the server

    void AllocateStart();
    void ServerAllocateEnd();

    /// Sends the count with `RpcSetFreeLockCount`, and keeps it.
    void SyncSetFreeLockCount(int count, bool playAnimation);

    void WarpToOriginPos();
    void WarpToOriginPosWithFxType(EWarpFxType fxType);

    /// A spell sends the attacker back to its owner.
    void ReturnOffencer();

    // Client

    void ClientActiveUnitAfterSpawnFx();
    void ClientCreateTeamShadow();

    // Over all characters, in list order, on the server

    static Routine AllUnlockCharacterStandbyStart(float delaySeconds);
    static Routine AllFreeLockCharacterStandbyStart();
    static void AllCharacterUseSkillAtStandbyStart();
    static void AllCharacterUseSkillAtBattleStart();
    static void BattlePhaseEndProcessAllSpawnCharacters();
    static void InitAllState();

    /// The count that a side's unit limit is compared with.
    static int GetAllocateCharacterCount(FieldType side);
    static std::vector<Ref<Character>> GetAllAllocatedCharacters();
    static std::vector<Ref<Character>> GetAllocatedCharacters(FieldType side);
    static int GetLockedAllocatedCharacters(FieldType side, bool includeFreeLocked);
    static int GetOffenceCardCount(FieldType side);
    static bool TryFindCharacter(const std::string& key, FieldType side, EPositionState state,
                                 Ref<Character>& character);
    static bool TryFindCharacters(const std::string& key, FieldType side, EPositionState state,
                                  std::vector<Ref<Character>>& characters);

    /// Within 1 of its origin.
    static Ref<Character> GetCharacterFromPos(Vec3 position);
    static bool IsOffenceableCharacter(FieldType /*side*/) { return false; }
    static void SpawnAllWaveRegistedCharacter() {}

    // Synchronised after those of `Unit`, in this order.

    Synced<Vec3> originPos{this};
    Synced<bool> isLockable{this, true, &Character::ClientSetIsLockable};
    Synced<bool> isLocked{this, &Character::ClientUpdatedIsLock};

    CLIENT_CALL(RpcSetFreeLockCount, int32_t count, bool playAnimation);
    CLIENT_CALL(RpcAllocateEnd);
    CLIENT_CALL(RpcShowIncomeUFx, const SyncPos& position, int32_t income);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnClientSpawn() override;

    void ClientSetIsLockable(bool lockable);
    void ClientUpdatedIsLock(bool locked);

private:
    std::shared_ptr<AiBase> battleAI;
    Ref<Renderer> fieldCircle;
    Ref<Material> mineCircle;
    Ref<Material> enemyCircle;
    bool isReturned = false;
    int freeLockCount = 0;
    Ref<InGameUI_UnitLockBtn> unitLockBtnUI;
};

}  // namespace duelgate
