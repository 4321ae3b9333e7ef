#pragma once

#include <memory>
#include <vector>

#include "game/battle/units/Character.h"
#include "game/battle/units/UnitData.h"
#include "game/match/NormalGameTurn.h"

namespace duelgate {

class UIManager_InGame_Tutorial;
struct SpellData;

/// The turn flow of the tutorial match, which the device hosts for itself. It starts at turn 10 on a board laid out
/// in advance, waits in every standby until the player presses complete, stops the game at the start of standby 12
/// to show why unkept characters leave the field, and at the end reports the player's tutorial step instead of
/// settling a match with the backend.
///
/// The script raises one monster's hit points and one spell's damage in the loaded match data; the flow puts both
/// rows back when it ends, so that the lobby and later matches see the tables as they are.
class NormalGameTurn_Tutorial : public NormalGameTurn {
public:
    /// The number that the turn notifier starts from, so that the first standby is turn 11, a monster turn.
    static constexpr int kFirstTurnNumber = 10;

    /// What the game's end reports for a tutorial step, or the step itself where nothing is reported.
    static int NextTutorialFlag(int tutorialFlag, FieldType winField);

    EGameTurnType GameTurnType() const override { return EGameTurnType::NormalGameTurn_Tutorial; }
    void Initialize() override;

    Routine StartBegin() override;
    Routine StandbyPhaseBegin() override;
    Routine EndGameBegin() override;

    /// Pauses the match twice once the characters are gone: at the first one's place, then at the cost icon.
    Routine TutorialUnlockUnit(float delay, std::vector<Ref<Character>> characters);

    Ref<UIManager_InGame_Tutorial> tutorialUIManager;

protected:
    void OnDestroy() override;
    /// Only once the player has pressed complete; the standby's time never ends it.
    bool StandbyIsOver(bool towardMonster) override;

private:
    /// Lays out the scripted board: both sides' characters, the spell stones' spells and the towers.
    void SpawnPresetBoard();
    void TuneScriptedRows();
    void RestoreScriptedRows();

    // The rows as the tables had them, before the script changed them.
    std::shared_ptr<const MonsterData> originalMonster;
    std::shared_ptr<const SpellData> originalSpell;
};

}  // namespace duelgate
