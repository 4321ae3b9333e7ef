#pragma once

#include <string>
#include <vector>

#include "game/battle/skills/UnitSkillManager.h"
#include "game/battle/units/FieldType.h"
#include "game/core/BaseComponentSingleton.h"
#include "game/core/GameSetting.h"
#include "game/match/EMatchType.h"
#include "game/match/EStateType.h"
#include "game/match/TurnData.h"
#include "game/match/ai/IngameRecordData.h"
#include "game/match/ai/NormalGameAIDataRecorder.h"
#include "platform/math/Random.h"
#include "platform/routine/Event.h"

namespace duelgate {

class AllocateHelper;
class IngameMapGroup;
class Player;
class PlayerInfo;
class SpellCaster;
class SpellStone;
class Unit;

/// The kind of match root, as bits; ask with `IncludedManagerType`.
NAMED_ENUM(EGameManagerType, InGameManager = 1, LocalTestGameManager = 4, MotionTestGameManager = 64,
           InGameManager_Tutorial = 128, None = 128);

/// The root of one match, once in every match scene. On the server it sets both sides up, makes the turn driver and
/// runs the game update; on clients it forecasts the income; it takes the device back to the lobby.
class GameManagerBase : public BaseComponentSingleton<GameManagerBase> {
public:
    static constexpr FieldType PersonalAIMatch_AIField = FieldType::SOUTH;
    static constexpr FieldType PersonalAIMatch_PlayerField = FieldType::NORTH;

    void Describe(Fields& fields) override;

    // The virtual operations, in order; the wake handler is `OnWake`.

    virtual EMatchType MatchType() const = 0;
    virtual void SetMatchType(EMatchType type) = 0;
    virtual EGameManagerType ManagerType() const = 0;
    virtual void GameEnd() { isGameEnd = true; }
    virtual void Initialize();
    virtual void OnGameReady() {}
    virtual Routine WaitForPlayerReady();
    virtual void OnGameUpdate();
    virtual void ServerApplyConfirmedIncomeByTurn(int nowTurn);

    /// Resets N + 1 turns of the forecast from the current one before it adds the coming refunds.
    virtual void ClientCalculateIncomeByTurn(int nowTurn, FieldType ownerField);

    /// The side's forecast: the server's refunds from the current turn, and those of its unkept characters from the
    /// next one.
    static void RebuildClientIncomeByTurn(PlayerInfo& side, int nowTurn, int refundTurns,
                                          const std::vector<int>& unkeptCosts);
    virtual void ReturnGameLobby();

    // Queries

    GameSetting& IngameSetting() { return ingameSetting; }
    float FastForwardSpeed() const;
    bool IsServerSpawnWaitSubChars() const { return serverSpawnWaitSubCharTime > 0; }
    void SetServerSpawnWaitSubCharTime(float seconds) { serverSpawnWaitSubCharTime = seconds; }
    void LockUnitBattleAI() { IsLockedUnitBattleAI = true; }
    void UnlockUnitBattleAI() { IsLockedUnitBattleAI = false; }
    const std::vector<Ref<Player>>& Players() const { return players; }

    /// Only a player object that is bound to the side.
    Ref<Player> GetPlayer(FieldType fieldType) const;
    bool TryGetPlayer(FieldType fieldType, Ref<Player>& player) const;
    bool IsPersonalMatch(bool includeFriendShip) const;
    bool IncludedManagerType(EGameManagerType mask) const { return HasAny(ManagerType(), mask); }
    bool IsGameEnd() const { return isGameEnd; }

    void RegistPlayer(Ref<Player> player);
    void UnregistPlayer(const Player& player);

    // Match start, on the server: `Ready` once both clients are ready.

    void Ready();
    void StartGame();

    /// Tears the match down: the music, the player states and units, the spawner, the object pool and the root
    /// itself. The application restart calls it too.
    static void Release();

    /// Every draw of the match rules, so that a seeded match plays the same again. The server seeds it when the match
    /// starts; screens never touch it.
    static Random& MatchRandom();

    // Events, each raised by the operation of its name.

    Event<void(const TurnData& data)> onChangedGameTurn;
    Event<void()> onWaveBehaviourCardTouch;
    Event<void(Ref<Unit> unit, Vec3 position)> onRegistWaveUnit;
    Event<void(const std::string& cardKey)> onSelectHandCard;
    Event<void(const std::string& cardKey)> onUnselectHandCard;
    Event<void(FieldType fieldType, const std::string& unitKey, bool isLocked)> onChangeLockCharacter;
    Event<void(Ref<SpellStone> stone, bool isSet)> onSetSpellStone;
    Event<void(Ref<SpellCaster> caster, bool isSet)> onSetSpellCaster;
    Event<void(Vec3 position)> onSpellUse;
    Event<void(Vec3 position)> onCameraMove;
    Event<void(Ref<Unit> unit, Vec3 position)> onUnitDie;
    Event<void()> onTouchResetHandCardButton;
    Event<void(FieldType fieldType, const std::string& emoticonId)> onShowEmoticon;

    void OnChangedGameTurn(EStateType turnState, int turn, EStateTransitionType transitionType);

    /// What the last turn-changed event carried; a player object that comes later still learns where the turn is.
    const TurnData& LastChangedGameTurn() const { return lastChangedGameTurn; }
    void OnSelectHandCard(const std::string& cardKey);
    void OnUnselectHandCard(const std::string& cardKey);
    void OnChangeLockCharacter(FieldType fieldType, const std::string& unitKey, bool isLocked);
    void OnSetSpellStone(Ref<SpellStone> stone, bool isSet);
    void OnSetSpellCaster(Ref<SpellCaster> caster, bool isSet);
    void OnSpellUse(Vec3 position);
    void OnUnitDie(Ref<Unit> unit, Vec3 position);
    void OnTouchResetHandCardButton();
    void OnShowEmoticon(FieldType fieldType, const std::string& emoticonId);

    bool IsAppliedFastForward = false;
    Ref<AllocateHelper> allcateHelper;
    Ref<SpellCaster> spellCaster;
    Ref<IngameMapGroup> ingameMapGroup;
    bool IsLockedUnitBattleAI = false;
    bool IsPlayerDataSet = false;  ///< Nothing reads or writes it.
    bool isBreakRoom = false;
    IngameRecordData ingameRecordData;
    UnitSkillManager unitSkillManager;

protected:
    void OnWake() override;

    Routine ReadyProcess();
    Routine GameUpdate();
    Routine ReturnGameLobbyProc();

    GameSetting ingameSetting;
    std::vector<Ref<Player>> players;
    float serverSpawnWaitSubCharTime = 0;
    bool isGameEnd = false;
    TurnData lastChangedGameTurn{.turnState = EStateType::None};
};

/// The root of ranked, friend and computer-opponent matches and of the developer match modes.
class InGameManager : public GameManagerBase {
public:
    EMatchType MatchType() const override { return matchType; }
    void SetMatchType(EMatchType type) override { matchType = type; }
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
    void Initialize() override;
    void OnGameReady() override;

    /// The play of the sides that the computer opponent's data record.
    NormalGameAIDataRecorder& AiDataRecorder() { return aiDataRecorder; }

    /// The recorder of the running match when it is a ranked or computer match on a normal root; else none.
    static NormalGameAIDataRecorder* RecordingAiData();

    /// The turn driver of a kind of match, or none and the error line for a kind that has none.
    static void CreateGameTurnOf(EMatchType matchType);

private:
    EMatchType matchType = EMatchType::NONE;
    NormalGameAIDataRecorder aiDataRecorder;
};

}  // namespace duelgate
