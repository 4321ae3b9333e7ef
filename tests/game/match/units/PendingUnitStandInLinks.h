// PENDING: weak links of the stand-ins, so that the test programs link until the unit core is merged.
#pragma once

// Marks Unit's member functions as weak symbols in the program that includes this header, by their
// mangled names. A weak symbol that no object defines resolves to address zero instead of failing
// the link, and an ordinary definition elsewhere takes its place. Until then a test must not reach
// a call to one of them. The names encode parameter types, so a changed signature needs its line
// changed too.
asm(".weak _ZN8duelgate4Unit11ChangeLevelEi");
asm(".weak _ZN8duelgate4Unit11RpcAttackedEiiNS_10DamageTypeEb");
asm(".weak _ZN8duelgate4Unit13RpcActiveUnitENS_9FieldTypeEi");
asm(".weak _ZN8duelgate4Unit13SetUnitActiveEb");
asm(".weak _ZN8duelgate4Unit14RpcBattleReadyEv");
asm(".weak _ZN8duelgate4Unit14RpcChangeNowHpEib");
asm(".weak _ZN8duelgate4Unit14RpcReadyAttackERKNS_10SyncPosIntE");
asm(".weak _ZN8duelgate4Unit14RpcStartAttackEf");
asm(".weak _ZN8duelgate4Unit15ChangeHookIsDieEb");
asm(".weak _ZN8duelgate4Unit15RpcCancelAttackEv");
asm(".weak _ZN8duelgate4Unit15RpcCastingSkillEv");
asm(".weak _ZN8duelgate4Unit15RpcDeactiveUnitEv");
asm(".weak _ZN8duelgate4Unit15RpcStandbyReadyEv");
asm(".weak _ZN8duelgate4Unit16SetNetworkActiveEb");
asm(".weak _ZN8duelgate4Unit16UpdateTargetListEv");
asm(".weak _ZN8duelgate4Unit17ClientChangeNowHpEib");
asm(".weak "
    "_ZN8duelgate4Unit17RpcAttackedWithFxEiiNS_10DamageTypeERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEb");
asm(".weak _ZN8duelgate4Unit17RpcSetProjSpawnTfENS_19ESpellStonePositionE");
asm(".weak _ZN8duelgate4Unit18ChangeHookPosStateENS_14EPositionStateE");
asm(".weak _ZN8duelgate4Unit18OnClientActiveUnitEi");
asm(".weak _ZN8duelgate4Unit19OnClientBattleReadyEv");
asm(".weak _ZN8duelgate4Unit20OnClientStandbyReadyEv");
asm(".weak _ZN8duelgate4Unit21BattlePhaseEndProcessEv");
asm(".weak _ZN8duelgate4Unit21RpcCastingSkillWithFxERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
asm(".weak _ZN8duelgate4Unit28MonsterBattlePhaseEndProcessEv");
asm(".weak _ZN8duelgate4Unit4MoveEv");
asm(".weak _ZN8duelgate4Unit6RegistEv");
asm(".weak _ZN8duelgate4Unit7SetDataESt10shared_ptrIKNS_8UnitDataEE");
asm(".weak _ZN8duelgate4Unit9RpcAttackEj");
asm(".weak _ZN8duelgate4Unit9RpcRegistEv");
asm(".weak _ZNK8duelgate4Unit14GetAttackRangeEv");
// These are thunks, the entries used when a virtual call comes through a secondary base. The 168
// and 176 are byte offsets of those bases within the object, so a change to the bases or their
// fields can change these names.
asm(".weak _ZThn168_N8duelgate4Unit6RegistEv");
asm(".weak _ZThn168_N8duelgate4Unit9RpcRegistEv");
asm(".weak _ZThn176_N8duelgate4Unit16SetNetworkActiveEb");
