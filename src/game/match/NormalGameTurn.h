#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/battle/units/FieldType.h"
#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "game/match/GameTurnBase.h"

namespace duelgate {

class IngameRecordData;
class Nexus;

/// Waits until both sides have shown the turn banner to its end (a side without a connected client counts as done),
/// and then clears both flags.
struct WaitForEndSync {
    static bool IsBothEnd();
    static void SetIsBothEnd(bool isEnd);

    /// False once both have ended, which clears their flags.
    static bool KeepWaiting();
};

/// The same for the local user's side alone, on a client.
struct WaitForEndPlayerStandbyPhase {
    static bool KeepWaiting();
};

/// The phase graph of ranked, friend and computer-opponent matches: start, standby, monster and battle phases, and the
/// end of the game. Entering a standby clears both sides' standby-ended flags before its entry steps.
class NormalGameTurn : public GameTurnBase {
public:
    /// The standby start's wait before the first unkept character is removed.
    static constexpr float kUnlockRemovalDelaySeconds = 2.8f;

    /// The tower that the first standby puts on each spell stone.
    static constexpr std::string_view kSpellStoneTowerKey = "C2008";

    /// The start phase lasts until its timer passes this.
    static constexpr float kStartSeconds = 1;

    /// What one side's result and the winner are, by the surrenders and then by the nexuses' hit points.
    struct MatchResult {
        EGameResult north = EGameResult::DRAW;
        EGameResult south = EGameResult::DRAW;
        FieldType winField = FieldType::NONE;
    };

    /// The earlier surrender loses; without one, more hit points win; the rest is a draw. A side that did not
    /// surrender has the largest time.
    static MatchResult DecideResult(bool anySurrender, float northSurrenderTime, float southSurrenderTime, int northHp,
                                    int southHp);

    /// Records the end in the match record: the winner's given and received nexus damage, north's on a draw, which
    /// the record keeps for north.
    static void RecordEndGame(IngameRecordData& record, FieldType winField, int northGive, int southGive, int turn);

    /// The turns whose standby leads to a monster phase: 1, 6 and 11.
    static bool IsMonsterTurnNumber(int turn);

    /// The monster of a monster turn, or empty on other turns.
    static std::string_view MonsterKeyOfTurn(int turn);

    /// The monster's level from the sides' average card levels.
    static int MonsterLevel(float northAvgCardLv, float southAvgCardLv);

    /// The side's nexus on the battle map.
    static Nexus* NexusOf(FieldType side);

    EGameTurnType GameTurnType() const override { return EGameTurnType::NormalGameTurn; }
    void Initialize() override;

    // The phase bodies, in order; the graph reaches them through these slots.

    virtual Routine StartBegin();
    virtual Routine IntroEndWait();
    virtual Routine StartAfter();
    virtual Routine StandbyPhaseBegin();
    virtual Routine StandbyPhaseAfter();
    virtual Routine MonsterPhaseBegin();
    virtual Routine MonsterPhaseAfter();
    virtual Routine BattlePhaseBegin();
    virtual void BattlePhaseIng();
    virtual Routine BattlePhaseAfter();
    virtual Routine EndGameBegin();
    virtual Routine UnitClear(FieldType winField);
    virtual void OnConfirmRewardData_PersonalMatch_North(const std::string& response);
    virtual void OnConfirmRewardData_PersonalMatch_South(const std::string& response);
    virtual void OnConfirmRewardData_PersonalMatch(const std::string& response, FieldType ownerField);

    bool isMonsterTurn() const { return IsMonsterTurnNumber(NowTurn()); }

    float noEnemyHasteCheckTimer = 0;
    std::function<bool()> onStandbyPhaseToMonsterPhaseCondition;
    std::function<bool()> onStandbyPhaseToBattlePhaseCondition;
    bool EndServerProcess = false;

protected:
    /// The phase graph. With `clearsStandbyEndOnEntry`, entering a standby clears both sides' standby-ended flags
    /// before the standby's own entry steps.
    void BuildGraph(bool clearsStandbyEndOnEntry);

    /// Whether the standby ends now, toward the monster phase or toward the battle: the turn's kind, both sides'
    /// presses or the time that ran out, and the condition hook.
    virtual bool StandbyIsOver(bool towardMonster);

    /// Each side's two towers, one on each of its spell stones, at the level of the side's rank; they shoot from
    /// their stone.
    static void SpawnSpellStoneTowers();

    /// The standby's opening: the clients' call with its length, the units' standby start, then the turn's timer.
    Routine OpenStandby();

    /// A side without cards is shown the no-card call and loses a point of its nexus.
    Routine PenaliseEmptyHands();

    /// The backend's part of the match end, queued on the network hub; it lets the driver finish the match.
    virtual void QueueEndOfMatch(EMatchType matchType, int turn, FieldType winField, const std::string& northId,
                                 const std::string& southId);

    /// Queues the finished-match record of each player of a ranked or computer match on the network hub; the
    /// computer's side has none. The queue's next action waits for the replies.
    void QueueSettlement(EMatchType matchType, int turn);

    /// Whether the match's result waits for the backend to record each player's settlement before it is shown.
    virtual bool ConfirmsRewards(EMatchType matchType) const;

    /// Asks the backend to record each player's settlement, again after each failure, until each is recorded or the
    /// time of `MatchLimits::settlementSeconds` has passed; `isSettled` tells which. A ranked or computer match asks
    /// for each player's reward confirmation, whose rewards then go to the side's handler; a friend match sends each
    /// player's finished-match record.
    Routine ConfirmRewards(EMatchType matchType, int turn, std::shared_ptr<bool> isSettled);

    /// Each side's locked characters of this standby, for the computer opponent's data.
    void RecordLockedCharacters();

    /// The match's end in the computer opponent's data.
    static void RecordAiDataEnd(int turn, FieldType winField);

private:
    /// A host's own player sees the match begin with the first fighting phase.
    static void CloseIntroOnHost();
    static Routine ClearStandbyEnd();

    bool StartIsOver();
    static bool IsGameEnded();

    /// The shared start of both fighting phases, up to the placed characters' battle-start actions.
    Routine BattleStart();
    void BattleRelease();
};

}  // namespace duelgate
