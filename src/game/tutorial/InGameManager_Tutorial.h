#pragma once

#include <string>
#include <vector>

#include "game/battle/skills/SkillEvents.h"
#include "game/battle/units/IntVector2.h"
#include "game/core/ECardType.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/InputManager.h"
#include "game/match/ai/NormalGameAIDataRecorder.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class IngameAISimulator;
class SpellCaster;
class UIManager_InGame;
class UIManager_InGame_Tutorial;

/// The root of the tutorial match, which the device hosts for itself: the player is north and a scripted computer
/// opponent south. It builds the opponent's record, makes the tutorial's turn driver, hangs the guide script that fits
/// the player's tutorial step on the turn event, and holds what the guides share: their counters, waits, pointers and
/// the listeners that they subscribe and remove.
class InGameManager_Tutorial final : public GameManagerBase {
public:
    void Describe(Fields& fields) override;

    EMatchType MatchType() const override { return EMatchType::TUTORIAL; }
    void SetMatchType(EMatchType) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager_Tutorial; }
    void Initialize() override;
    void OnGameReady() override;

    /// The running tutorial root, or none outside the tutorial match.
    static InGameManager_Tutorial* Current();

    // What the guides share.

    Ref<IngameAISimulator> simulator;
    NormalGameAIDataRecorder::PlayerData aiPlayerData;
    Ref<UIManager_InGame_Tutorial> tutorialUIManager;
    bool usedSpell = false;
    float allocatedCardGuidDelayTime = 0;
    float allocatedCardGuidTimer = 0;
    float cachedWaitForHalfSeconds = 0.5f;
    float cachedWaitForOneSeconds = 1;
    float cachedWaitForTurnChangeUIOfEnd = 2.2f;  ///< The turn banner's length; every guide sequence begins with it.
    int allocateCardGuideCount = 0;
    std::string allocatedHandCardKey;
    bool passedTutorial7 = false;
    /// The casts that the battle's spell lesson still asks for: two once it starts in battle 12, one fewer for each
    /// of its passes. While some are left, each later battle asks for them again.
    int spellLessonCastsLeft = 0;
    /// How many monster and battle phases have ended: a spell lesson still open when its phase ends closes with it.
    int fightPhaseEnds = 0;

    // Listeners that the guides subscribe and remove; the root subscribes none of them by itself.

    void UsedSpell(Vec3 position);

    /// Takes every hit to nothing while it is a unit's last damage hook.
    int OnAttacked(int damage, DamageType damageType);
    void OnClickCompleteBtn();
    void SetSpellCaster(Ref<SpellCaster> caster, bool isSet);
    void SetSpellCasterToMonster(Ref<SpellCaster> caster, bool isSet);
    void CloseAllGuideUI();

    // The guide script: one handler is subscribed to the turn event, and each starts at most one sequence.

    void ChangedTurnForTutorial1_new(const TurnData& data);
    void ChangedTurnForTutorial2(const TurnData& data);

    // The pointing hand, the complete-button guide and the card-placement guides.

    void OpenPointerToRectTransform(Ref<Object> rtf, UIManager_InGame& uiManager, bool isPushPointer);
    void OpenPointerToTransform(Ref<Object> tf, bool isPushPointer);
    void OpenPointerToTransformWorldPos(Vec3 worldPos, bool isPushPointer);
    Routine OpenClickToCompleteGuide();
    Routine OpenAllocateCardGuide(int count, std::string cardKey);
    Routine OpenAllocateCardGuide(std::string cardKey, IntVector2 allocatePos);
    Routine OpenAllocateCardGuide(int count, bool useLockUI, float delayTime, std::vector<ECardType> cardTypes);
    void RegistAllocateCardEvent();
    void UnregistAllocateCardEvent();
    void AllocatedUnit(const std::string& unitKey, Vec3 position);
    void AllocatedSpell(const AllocateHelper::AllocatingSpellData& data);
    void OnSelectCard(const std::string& cardKey);
    void OnUnSelectCard(const std::string& cardKey);
    void ResetAllHandCards();
    void OnInputEvent(const InputData& input, EInputType type);

protected:
    void OnWake() override;

private:
    // The sequences of the first tutorial match.
    Routine StandbyPhaseTutorial1_new();
    Routine MonsterPhaseTutorial1_new();
    Routine StandbyPhaseTutorial2_new();
    Routine BattlePhaseTutorial2_new();
    Routine StandbyPhaseTutorial3_new();
    Routine BattlePhaseTutorial3_new();
    /// A battle after 12 that the spell lesson left owing casts: after the turn banner, it asks for them again.
    Routine BattlePhaseSpellLessonAgain();
    /// The spell lesson's passes that are left, in the phase that `fightPhaseEnds` counted as `phase`.
    Routine SpellLessonPasses(int phase);

    // The sequences of later tutorial matches.
    Routine StandbyPhaseTutorial7();
    Routine StandbyPhaseTutorial6();
};

}  // namespace duelgate
