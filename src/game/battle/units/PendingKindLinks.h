// PENDING: the bodies of the unit core, the turn, the spawner, the match root, effects and skills that the unit kinds,
// their movement, attacks, projectiles and AIs call. Until they are merged, this code refers to them weakly, so that
// the programs link; a test provides what it reaches. Delete this header, and its includes, once they are all there.
#pragma once

// Marks mangled duelgate symbols as weak through assembler directives at file scope: a reference
// that nothing defines links as address zero, and a definition that is linked in takes its place.
// Nothing is checked at the point of use, so calling a symbol that stayed undefined jumps to
// address zero. The directives act on the translation unit that includes the header, so a source
// with such references needs the include itself. A listed function defined in such a source
// becomes a weak definition there.
asm(".weak _ZN8duelgate10Fx_OneTime2OnESt8functionIFvvEEf");
asm(".weak _ZN8duelgate10PlayerInfo14GetMyFieldTypeEv");
asm(".weak _ZN8duelgate12GameTurnBase12IsBattleTurnEv");
asm(".weak _ZN8duelgate12GameTurnBase13IsMonsterTurnEv");
asm(".weak _ZN8duelgate12GameTurnBase7NowTurnEv");
// The adjacent literals join into one directive, so the space after .weak must stay and the pieces
// of the name must meet without one. The name encodes the parameters, here an IObjectSpawner
// reference, a FieldType, a const string reference, an int, a vector and a quaternion. Changing
// one of them makes a different symbol, which this line no longer covers.
asm(".weak "
    "_ZN8duelgate12SpellFactory5SpawnERNS_14IObjectSpawnerENS_9FieldTypeERKNSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEEiN3glm3vecILi3EfLNSC_9qualifierE0EEENSC_3quaIfLSE_0EEE");
// C1 is the constructor of a complete object, called when a SpellStoneAI is created on its own;
// the C2 listed for Unit below is the one that derived constructors call.
asm(".weak _ZN8duelgate12SpellStoneAIC1ENS_3RefINS_9CharacterEEE");
asm(".weak "
    "_ZN8duelgate14NetworkSpawner14SyncFxToClientERKNSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEEN3glm3vecILi3EfLNS9_9qualifierE0EEE");
asm(".weak _ZN8duelgate14SkillComponent12SetSkillDataERKNS_9SkillDataEi");
asm(".weak _ZN8duelgate15GameManagerBase11MatchRandomEv");
asm(".weak "
    "_ZN8duelgate16IngameRecordData14RecordUnitLockEiNS_9FieldTypeERKNSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEEbi");
asm(".weak _ZN8duelgate16UIManager_InGame16ShowTakeIncomeUIEi");
asm(".weak _ZN8duelgate16UIManager_InGame24ShowTakeIncomeUI_OnFieldEiN3glm3vecILi3EfLNS1_9qualifierE0EEE");
asm(".weak "
    "_ZN8duelgate16UnitSkillManager20RegistSkillComponentERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEENS_"
    "3RefINS_14SkillComponentEEE");
asm(".weak _ZN8duelgate19UnitNetworkAnimator12ClientAttackEf");
asm(".weak _ZN8duelgate19UnitNetworkAnimator12SetMoveSpeedEf");
asm(".weak _ZN8duelgate19UnitNetworkAnimator7RefreshEv");
asm(".weak _ZN8duelgate19UnitNetworkAnimator9SetIsMoveEb");
asm(".weak _ZN8duelgate19UnitStateController13OffAllStateFxEv");
asm(".weak _ZN8duelgate19UnitStateController14ClearUnitStateEv");
asm(".weak _ZN8duelgate19UnitStateController18SetUnitModelActiveEb");
asm(".weak _ZN8duelgate22GameNetworkManagerBase8isServerEv");
asm(".weak _ZN8duelgate4Unit10InitializeEv");
asm(".weak _ZN8duelgate4Unit10RecoveryHpEv");
asm(".weak _ZN8duelgate4Unit10UpdateHpUIEb");
asm(".weak _ZN8duelgate4Unit11AttackNexusEv");
asm(".weak _ZN8duelgate4Unit11DestroySelfEv");
asm(".weak _ZN8duelgate4Unit11GetAllUnitsEv");
asm(".weak _ZN8duelgate4Unit11OnFixedStepEv");
asm(".weak _ZN8duelgate4Unit12ClearTargetsEv");
asm(".weak _ZN8duelgate4Unit12LookAtTargetEN3glm3vecILi3EfLNS1_9qualifierE0EEE");
asm(".weak _ZN8duelgate4Unit13IsTargetValidEv");
asm(".weak _ZN8duelgate4Unit14GetAllMonstersEv");
asm(".weak _ZN8duelgate4Unit14WarpWithFxTypeENS_11EWarpFxTypeEN3glm3vecILi3EfLNS2_9qualifierE0EEENS2_3quaIfLS4_0EEE");
// Overloads are separate symbols: this GetAllCharacters takes a filter function and the next takes
// nothing, so each needs its own line. The two forms of Warp below are listed apart for the same
// reason.
asm(".weak _ZN8duelgate4Unit16GetAllCharactersERKSt8functionIFbRKNS_9CharacterEEE");
asm(".weak _ZN8duelgate4Unit16GetAllCharactersEv");
asm(".weak _ZN8duelgate4Unit16SetNetworkActiveEb");
asm(".weak _ZN8duelgate4Unit16TargetInitializeEv");
asm(".weak _ZN8duelgate4Unit16UpdateTargetListEv");
asm(".weak _ZN8duelgate4Unit17ClientChangeNowHpEib");
asm(".weak _ZN8duelgate4Unit17IsAttackableRangeEv");
asm(".weak _ZN8duelgate4Unit18OnClientActiveUnitEi");
asm(".weak _ZN8duelgate4Unit19GetAllSubCharactersEv");
asm(".weak _ZN8duelgate4Unit19OnClientBattleReadyEv");
asm(".weak _ZN8duelgate4Unit20OnClientStandbyReadyEv");
asm(".weak _ZN8duelgate4Unit20WarpToOffenceStayPosEv");
asm(".weak _ZN8duelgate4Unit21BattlePhaseEndProcessEv");
asm(".weak _ZN8duelgate4Unit22ClientCreateProjectileENS_3RefIS0_EE");
asm(".weak _ZN8duelgate4Unit24GiveAttackDamageCallbackEv");
asm(".weak _ZN8duelgate4Unit26CombineAttackerAndTargetIdERKS0_S2_");
asm(".weak _ZN8duelgate4Unit28MonsterBattlePhaseEndProcessEv");
asm(".weak _ZN8duelgate4Unit4WarpEN3glm3vecILi3EfLNS1_9qualifierE0EEE");
asm(".weak _ZN8duelgate4Unit4WarpEN3glm3vecILi3EfLNS1_9qualifierE0EEENS1_3quaIfLS3_0EEE");
asm(".weak _ZN8duelgate4Unit5OnDieEbb");
asm(".weak _ZN8duelgate4Unit6RegistEv");
asm(".weak _ZN8duelgate4Unit7RefreshEbNS_9DeathTypeENS_14EPositionStateE");
asm(".weak _ZN8duelgate4Unit7SetDataESt10shared_ptrIKNS_8UnitDataEE");
asm(".weak _ZN8duelgate4Unit8AttackedENS_10AttackInfoE");
asm(".weak _ZN8duelgate4Unit8DescribeERNS_6FieldsE");
asm(".weak _ZN8duelgate4Unit8OnEnableEv");
asm(".weak _ZN8duelgate4Unit9RpcRegistEv");
asm(".weak _ZN8duelgate4UnitC2Ev");
// The K after _ZN marks a const member function. Adding or dropping const on the declaration
// changes the symbol, whereas the return type of such a function is not part of its name.
asm(".weak _ZNK8duelgate14IngameMapGroup8GetFieldENS_9FieldTypeE");
asm(".weak _ZNK8duelgate4Unit10UnitHitPosEv");
asm(".weak _ZNK8duelgate4Unit11IsInvisibleEv");
asm(".weak _ZNK8duelgate4Unit12GetMoveSpeedEv");
asm(".weak _ZNK8duelgate4Unit12IsTargetableEv");
asm(".weak _ZNK8duelgate4Unit12IsUnmoveableEv");
asm(".weak _ZNK8duelgate4Unit12ProjSpawnPosEv");
asm(".weak _ZNK8duelgate4Unit14ClientIsMyUnitEv");
asm(".weak _ZNK8duelgate4Unit14GetAttackRangeEv");
asm(".weak _ZNK8duelgate4Unit14GetAttackSpeedEv");
asm(".weak _ZNK8duelgate4Unit14IsUnattackableEv");
asm(".weak _ZNK8duelgate4Unit15unitDeathFxSizeEv");
asm(".weak _ZNK8duelgate4Unit17IsNexusAttackableEv");
asm(".weak _ZNK8duelgate4Unit8GetMaxHpEv");
asm(".weak _ZNK8duelgate4Unit8unitSizeEv");
asm(".weak _ZNK8duelgate4Unit9GetDamageEv");
asm(".weak _ZNK8duelgate4Unit9UnitStateEv");
// _ZTI names are type information, not functions. A dynamic_cast to one of these classes refers to
// them, and so does the type information of a class derived from one.
asm(".weak _ZTIN8duelgate10Fx_OneTimeE");
asm(".weak _ZTIN8duelgate14SkillComponentE");
asm(".weak _ZTIN8duelgate15GameManagerBaseE");
asm(".weak _ZTIN8duelgate19UnitStateControllerE");
asm(".weak _ZTIN8duelgate4UnitE");
asm(".weak _ZTIN8duelgate5NexusE");
// The virtual table is emitted where the class's first non-inline, non-pure virtual function is
// defined, so it arrives with that one body and not with the others.
asm(".weak _ZTVN8duelgate4UnitE");
// A thunk for a call made through a second base: it moves the object pointer back 168 bytes and
// goes on to Unit::Regist. The number is part of the name, so a change to the layout ahead of that
// base, such as a new field, needs a new number here.
asm(".weak _ZThn168_N8duelgate4Unit6RegistEv");
asm(".weak _ZThn168_N8duelgate4Unit9RpcRegistEv");
// The same kind of thunk, for a different base that sits 176 bytes into the object.
asm(".weak _ZThn176_N8duelgate4Unit16SetNetworkActiveEb");
