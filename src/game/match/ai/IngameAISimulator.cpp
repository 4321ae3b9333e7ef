/*
 * Sets up the computer opponent and decides when it acts. Initialize stores the side, deck and
 * recorded data, draws a small set of emoticons and subscribes to the match's events; from then on
 * those events drive everything. The start of a standby launches a placement routine, and the
 * start of a battle or monster phase launches the spells. `isEndProcess` links the two: the
 * placement routine sets it when done, and the standby guards read it to let the phase end.
 * Emoticon answers run beside this through one pending routine.
 */
#include "game/match/ai/IngameAISimulator.h"

#include <algorithm>
#include <cmath>

#include "game/battle/skills/AISpellCaster.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/AllocatedGridPosInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/tutorial/ETutorialStep.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr std::string_view kClass = "IngameAISimulator";
using Mask = GlobalGameData;
constexpr int kMoods[] = {Mask::EMOMask_Hello, Mask::EMOMask_Angry,  Mask::EMOMask_Smile,
                          Mask::EMOMask_Panic, Mask::EMOMask_Praise, Mask::EMOMask_Banter};

// The match's own generator serves every roll. Its Int leaves out the upper bound, which the index
// draws rely on: Int(0, 5) picks one of five entries.
Random& Dice() {
    return GameManagerBase::MatchRandom();
}

float AllocateTurnTimeLength() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? static_cast<float>(root->IngameSetting().AllocateTurnTimeLength) : 30.0f;
}

}  // namespace

REGISTER_COMPONENT(IngameAISimulator);

const std::vector<std::pair<std::string, int>>& IngameAISimulator::BuiltInEmoticons() {
    // A mask of 0 matches no mood, so such an emoticon is known by its id but never joins a pool.
    static const std::vector<std::pair<std::string, int>> table = {
        {"EMC001_1", 0},  {"EMC001_2", 0},  {"EMC001_3", 16}, {"EMC002_1", 4},  {"EMC002_2", 1}, {"EMC002_3", 2},
        {"EMC003_1", 8},  {"EMC003_2", 0},  {"EMC003_3", 16}, {"EMC004_1", 1},  {"EMC004_2", 8}, {"EMC004_3", 16},
        {"EMC005_1", 0},  {"EMC005_2", 16}, {"EMC005_3", 0},  {"EMC006_1", 32}, {"EMC006_2", 0}, {"EMC006_3", 2},
        {"EMC007_1", 16}, {"EMC007_2", 0},  {"EMC007_3", 0},  {"EMC008_1", 16}, {"EMC008_2", 8}, {"EMC008_3", 0},
        {"EMC009_1", 0},  {"EMC009_2", 8},  {"EMC009_3", 32}, {"EMC010_1", 2},  {"EMC010_2", 0}, {"EMC010_3", 16},
        {"EMC011_1", 8},  {"EMC011_2", 2},  {"EMC011_3", 1},
    };
    return table;
}

// Set-up

void IngameAISimulator::Initialize(FieldType side, std::shared_ptr<NormalGameAIDataRecorder::PlayerData> aiData,
                                   std::shared_ptr<AIPlayerDeck> aiDeck, bool showEmoticons) {
    fieldType = side;
    deck = std::move(aiDeck);
    data = std::move(aiData);
    isEndProcess = false;
    useEmoticon = showEmoticons;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->TryGetPlayer(fieldType, player);
    playerInfo = PlayerInfo::GetPlayerInfo(fieldType);
    // Easy looks for a new starting row before each character it places; Normal keeps the first
    // row it found.
    aiStyle = static_cast<EAIStyle>(Dice().Int(0, 2));
    InitializeForEmoticon();
    // Comes last because the subscriptions compare each nexus with `fieldType`, and the handlers
    // use the fields set above.
    InitializeForRegistEvents();
}

void IngameAISimulator::InitializeForEmoticon() {
    // The drawn set is kept when Initialize runs again.
    if (!myEmoIdsByType.empty()) return;
    Log::Info("{0} : {1}, Start", kClass, "InitializeForEmoticon");
    const double started = Clock::RealNow();
    std::map<int, std::vector<std::string>> pools;
    // Each mood gets an entry, even one that nothing is drawn for. Praise stays empty this way,
    // and Answer checks for an empty list.
    for (const int mood : kMoods) {
        pools[mood];
        myEmoIdsByType[mood];
    }
    for (const auto& [id, mask] : BuiltInEmoticons()) {
        emotionTypeByEmoId[id] = mask;
        for (const int mood : kMoods) {
            if (mask & mood) {
                pools[mood].push_back(id);
                // An emoticon with several moods joins only the first one that matches in the
                // order of kMoods.
                break;
            }
        }
    }
    const auto drawInto = [&](int mood) {
        // The drawn id stays in its pool, so the extra draw below may repeat it.
        if (!pools[mood].empty()) myEmoIdsByType[mood].push_back(Dice().Pick(pools[mood]));
    };
    for (const int mood :
         {Mask::EMOMask_Hello, Mask::EMOMask_Smile, Mask::EMOMask_Angry, Mask::EMOMask_Panic, Mask::EMOMask_Banter}) {
        drawInto(mood);
    }
    constexpr int kSecondDraw[] = {Mask::EMOMask_Hello, Mask::EMOMask_Smile, Mask::EMOMask_Angry, Mask::EMOMask_Panic,
                                   Mask::EMOMask_Banter};
    // A sixth emoticon, from one of the five moods that were just drawn.
    drawInto(kSecondDraw[Dice().Int(0, 5)]);
    std::string chosen;
    for (const auto& [mood, ids] : myEmoIdsByType) {
        for (const std::string& id : ids) chosen += id + ", ";
    }
    Log::Info("{0} : {1}, Created EmoInv >>{2}", kClass, "InitializeForEmoticon", chosen);
    Log::Info("{0} : {1}, End({2})", kClass, "InitializeForEmoticon",
              static_cast<int>((Clock::RealNow() - started) * 1000));
}

void IngameAISimulator::InitializeForRegistEvents() {
    // A second subscription would run each handler twice and wrap the standby guards around
    // themselves.
    if (isRegistedEvent) return;
    isRegistedEvent = true;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root) return;
    root->onChangedGameTurn.Add(this, [this](const TurnData& turnData) { OnChangedGameTurn(turnData); });
    const Ref<GameTurnBase> driver = GameTurnBase::Instance();
    auto* turn = dynamic_cast<NormalGameTurn*>(driver.Get());
    // In the tutorial the opponent holds the standby only at the Ingame2 step; in other tutorial
    // steps the phase does not wait for it.
    const bool holdsStandby =
        driver && (driver->GameTurnType() == EGameTurnType::NormalGameTurn ||
                   (driver->GameTurnType() == EGameTurnType::NormalGameTurn_Tutorial &&
                    UserInfo::Instance().tutorialFlag == static_cast<int>(ETutorialStep::Ingame2)));
    if (turn && holdsStandby) {
        // Standby ends only once the opponent has finished its standby work, and whatever guard was there agrees.
        for (std::function<bool()>* guard :
             {&turn->onStandbyPhaseToMonsterPhaseCondition, &turn->onStandbyPhaseToBattlePhaseCondition}) {
            std::function<bool()> before = std::move(*guard);
            const Ref<IngameAISimulator> self(this);
            *guard = [self, before] {
                // Called before the opponent's own flag is tested, so the earlier guard runs on
                // every check, even while the opponent is still busy.
                const bool earlier = before ? before() : true;
                // Once the simulator is gone its half counts as met, so that the phase cannot wait
                // on it for ever.
                return (self ? self->StandbyToNextPhaseCondition() : true) && earlier;
            };
        }
    }
    root->onShowEmoticon.Add(this, [this](FieldType side, const std::string& id) { OnShowEmoticon(side, id); });
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) {
        for (const Ref<Nexus> nexus : map->Portals()) {
            if (!nexus) continue;
            if (nexus->ownerField == fieldType) {
                nexus->onNexusDamaged.Add(this, [this](Ref<Nexus> hit) { OnMyPortalDamaged(hit); });
            } else {
                nexus->onNexusDamaged.Add(this, [this](Ref<Nexus> hit) { OnOtherPortalDamaged(hit); });
            }
        }
    }
}

// Turns

void IngameAISimulator::OnChangedGameTurn(const TurnData& turnData) {
    // The server alone acts, and only as a phase begins; the other transitions of the same phase
    // would start the routines again.
    if (!GameNetworkManagerBase::isServer() || turnData.transitionType != EStateTransitionType::Begin) return;
    switch (turnData.turnState) {
        case EStateType::Allocateable: {
            const auto hello = myEmoIdsByType.find(Mask::EMOMask_Hello);
            // A greeting is possible only in turn 1, on rolls 0, 1 and 2 of ten, so in three
            // matches out of ten.
            if (turnData.turn == 1 && hello != myEmoIdsByType.end() && Dice().Int(0, 10) <= 2) {
                CancelPendingEmoticon();
                // With a standby of 30 seconds this gives 2 to 19, which leaves at least ten
                // seconds for the greeting to be seen. The length must be above 12 for the range
                // to hold a value.
                const int delay = Dice().Int(2, static_cast<int>(AllocateTurnTimeLength()) - 10);
                const std::string id = hello->second.empty() ? std::string() : Dice().Pick(hello->second);
                delayedShowEmoticonRoutine = StartRoutine(DelayedShowEmoticon(static_cast<float>(delay), id));
            }
            OnStandbyPhase(turnData);
            break;
        }
        case EStateType::Battleable:
        case EStateType::MonsterPhase:
            // Cleared here for the next standby, because OnStandbyPhase does not clear it. If it
            // stayed true, the next standby could end before the opponent has placed anything.
            isEndProcess = false;
            OnBattlePhase(turnData);
            break;
        default: break;
    }
}

void IngameAISimulator::OnStandbyPhase(const TurnData& turnData) {
    const int turn = turnData.turn;
    // A turn with a recorded list is replayed. A turn without one, before the recorded match
    // ended, means that the player placed nothing, so the standby is finished at once. With an
    // `endGameTurn` of 8 and no lists, turn 5 is skipped and turn 8 goes to the opponent's own
    // procedure, as does every turn once OnAIMode is set.
    if (!OnAIMode && data) {
        if (const auto* list = data->allocatedCardDatas.Find(turn)) {
            StartRoutine(DoAllocatingByData(*list, RandomPreDelayTime()));
            return;
        }
        if (turn < data->endGameTurn) {
            Log::Info("################ No Allocate ##################");
            isEndProcess = true;
            return;
        }
    }
    StartRoutine(DoAllocatingByAI(RandomPreDelayTime()));
}

// Emoticons

void IngameAISimulator::CancelPendingEmoticon() {
    delayedShowEmoticonRoutine.Stop();
    delayedShowEmoticonRoutine = {};
}

// Overwrites the handle of the pending emoticon, so callers cancel first; an older routine could
// no longer be stopped through it.
void IngameAISimulator::Answer(int mood) {
    const auto found = myEmoIdsByType.find(mood);
    if (found == myEmoIdsByType.end() || found->second.empty()) return;
    const std::string id = Dice().Pick(found->second);
    delayedShowEmoticonRoutine = StartRoutine(DelayedShowEmoticon(RandomDelayTime(), id));
}

void IngameAISimulator::OnShowEmoticon(FieldType side, const std::string& emoticonId) {
    // Done before the side is checked, so the opponent's own emoticon or an unknown one also drops
    // a waiting answer.
    CancelPendingEmoticon();
    const auto found = emotionTypeByEmoId.find(emoticonId);
    if (side == fieldType || found == emotionTypeByEmoId.end()) return;
    const int mask = found->second;
    if (mask & (Mask::EMOMask_Angry | Mask::EMOMask_Panic)) {
        // One roll decides both cases: 10% banter, 10% smile, and silence for the rest.
        const int roll = Dice().Int(0, 10);
        if (roll == 1) Answer(Mask::EMOMask_Banter);
        if (roll == 0) Answer(Mask::EMOMask_Smile);
    } else if (mask & Mask::EMOMask_Hello) {
        if (Dice().Int(0, 10) < 2) Answer(Mask::EMOMask_Hello);
    }
}

void IngameAISimulator::OnMyPortalDamaged(Ref<Nexus> /*nexus*/) {
    // A new hit drops the answer to the last one, so a quick run of hits brings at most one
    // emoticon, after the hits pause.
    CancelPendingEmoticon();
    const int roll = Dice().Int(0, 10);
    if (roll == 0) Answer(Mask::EMOMask_Angry);
    if (roll == 1) Answer(Mask::EMOMask_Panic);
}

void IngameAISimulator::OnOtherPortalDamaged(Ref<Nexus> /*nexus*/) {
    CancelPendingEmoticon();
    const int roll = Dice().Int(0, 10);
    if (roll == 0) Answer(Mask::EMOMask_Smile);
    if (roll == 1) Answer(Mask::EMOMask_Banter);
}

// The id is taken by value because the routine outlives the caller's string.
Routine IngameAISimulator::DelayedShowEmoticon(float delay, std::string emoticonId) {
    if (!useEmoticon) {
        co_await NextFrame();
        co_return;
    }
    co_await Seconds(delay);
    if (emoticonId.empty()) {
        Log::Error("{0} : DelayedShowEmoticon, emoticonId is null reference.", kClass);
        co_return;
    }
    if (playerInfo) playerInfo->CallRpcShowEmoticon(emoticonId);
}

// The placement procedures use this as their frame wait, so the end of the game is noticed at each
// step they take.
Routine IngameAISimulator::CheckEndGameOrWaitOneFrame() {
    if (GameTurnBase::CurrentState() == EStateType::EndGame) {
        // Stops this routine too, at its next wait.
        StopAllRoutines();
    }
    co_await NextFrame();
}

float IngameAISimulator::RandomDelayTime() {
    return Dice().Float(0.6f, 5);
}

float IngameAISimulator::RandomPreDelayTime() {
    return Dice().Float(1, 10);
}

float IngameAISimulator::ElapsedStandby(float totalTime) const {
    const Ref<GameTurnBase> driver = GameTurnBase::Instance();
    // The remaining time comes in whole seconds, so the result moves in steps: 30 in total with 22
    // left gives 8. Without a turn driver the whole time counts as elapsed, which ends the
    // placement loops.
    return totalTime - static_cast<float>(driver ? driver->RemainTurnTime() : 0);
}

// The result is a point in the standby, not a pause. With a limit of 24, 10 leads to a time from
// 11 to 14 and 22 to one from 23 to 24, while 23.5 leads to 24.5, which lies past the limit, so no
// further step comes due.
float IngameAISimulator::NextPreDelay(float preDelayTime, float allocatingLimit) {
    const float from = preDelayTime + minDelayTime;
    const float to = std::min(preDelayTime + maxDelayTime, allocatingLimit);
    return to > from ? Dice().Float(from, to) : from;
}

}  // namespace duelgate
