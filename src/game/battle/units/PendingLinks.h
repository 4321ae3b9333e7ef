// PENDING: the bodies of movement, attacks, characters, shields, status effects, crowd control, effects, the match
// root, the turn, the spawner, the record, the map, the nexus and the match interface. Until they are merged, this
// unit's code refers to them weakly, so that the programs link; a test provides what it reaches. Delete this header,
// and its includes, once they are all there.
#pragma once

asm(".weak _ZN8duelgate10PlayerInfo14GetMyFieldTypeEv");
asm(".weak "
    "_ZN8duelgate10Projectile22ClientCreateProjectileENS_3RefINS_4UnitEEES3_RKNSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEEb");
asm(".weak _ZN8duelgate10SpellStone13GetSpellStoneENS_9FieldTypeENS_19ESpellStonePositionE");
asm(".weak _ZN8duelgate10SyncPosIntC1EN3glm3vecILi3EfLNS1_9qualifierE0EEEb");
asm(".weak _ZN8duelgate12CrowdControl18CreateStatusEffectENS_10EUnitStateE");
asm(".weak _ZN8duelgate12GameTurnBase12IsBattleTurnEv");
asm(".weak _ZN8duelgate12GameTurnBase4timeEv");
asm(".weak _ZN8duelgate12GameTurnBase7NowTurnEv");
asm(".weak "
    "_ZN8duelgate12StatusEffect18CreateStatusEffectENS_22EUnitStatusEffectStateENS_26EUnitStatusEffectApplyTypeE");
asm(".weak _ZN8duelgate13Shield_Mirror10EndProcessEb");
asm(".weak _ZN8duelgate13Shield_Mirror20OverloadMirrorShieldEiff");
asm(".weak _ZN8duelgate13Shield_Mirror4TickEv");
asm(".weak "
    "_ZN8duelgate14NetworkSpawner14SyncFxToClientERKNSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEEN3glm3vecILi3EfLNS9_9qualifierE0EEE");
asm(".weak _ZN8duelgate14NetworkSpawner16RegistNetworkObjEjNS_3RefINS_6ObjectEEE");
asm(".weak _ZN8duelgate14NetworkSpawner19TryGetNetworkObjectEjRNS_3RefINS_6ObjectEEE");
asm(".weak "
    "_ZN8duelgate14NetworkSpawner7DestroyENS_3RefINS_6ObjectEEERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
asm(".weak _ZN8duelgate15AttackComponent17ClientStartAttackEf");
asm(".weak _ZN8duelgate15AttackComponent18ClientCancelAttackEv");
asm(".weak _ZN8duelgate15GameManagerBase11MatchRandomEv");
asm(".weak _ZN8duelgate15GameManagerBase9OnUnitDieENS_3RefINS_4UnitEEEN3glm3vecILi3EfLNS4_9qualifierE0EEE");
asm(".weak "
    "_ZN8duelgate16IngameRecordData13RecordDieUnitEifNS_9FieldTypeERKNSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEEN3glm3vecILi3EfLNSA_9qualifierE0EEENS_14EUnitDeathTypeE");
asm(".weak _ZN8duelgate16UIManager_InGame10ShowHealUIEiN3glm3vecILi3EfLNS1_9qualifierE0EEE");
asm(".weak _ZN8duelgate16UIManager_InGame12ShowDamageUIEiNS_10DamageTypeEN3glm3vecILi3EfLNS2_9qualifierE0EEEbb");
asm(".weak _ZN8duelgate16UIManager_InGame14ShowTakeCostUIEiN3glm3vecILi3EfLNS1_9qualifierE0EEE");
asm(".weak _ZN8duelgate5Nexus10SetNexusHpEib");
asm(".weak _ZN8duelgate6Shield12CreateShieldENS_11EShieldTypeEiff");
asm(".weak _ZN8duelgate6Shield14DamegeToShieldERi");
asm(".weak _ZN8duelgate8Movement10ServerWarpEN3glm3vecILi3EfLNS1_9qualifierE0EEENS1_3quaIfLS3_0EEE");
asm(".weak _ZN8duelgate8Movement11ClientReadyEv");
asm(".weak _ZN8duelgate8Movement20ClientChangeRotationEi");
asm(".weak _ZN8duelgate8UnitHpUI7SetDataENS_3RefINS_4UnitEEEb");
asm(".weak _ZNK8duelgate10SyncPosInt8ToVectorEv");
asm(".weak _ZNK8duelgate14IngameMapGroup9GetPortalENS_9FieldTypeE");
asm(".weak _ZNK8duelgate9Fx_Switch11isPlayingOnEv");
asm(".weak _ZTIN8duelgate10Fx_OneTimeE");
asm(".weak _ZTIN8duelgate15AttackComponentE");
asm(".weak _ZTIN8duelgate15GameManagerBaseE");
asm(".weak _ZTIN8duelgate8MovementE");
asm(".weak _ZTIN8duelgate9CharacterE");
asm(".weak _ZTIN8duelgate9Fx_SwitchE");
asm(".weak _ZTVN8duelgate13Shield_MirrorE");
