#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/match/TurnData.h"
#include "game/match/ai/AIPlayerDeck.h"
#include "game/match/ai/NormalGameAIDataRecorder.h"
#include "platform/object/Component.h"
#include "platform/routine/Routine.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class AISpellCaster;
class Nexus;
class Player;
class PlayerInfo;
class SpellStone;

/// The computer opponent on the match server. In each standby it replays the turn of a recorded player or places by
/// its own procedure; in each battle and monster phase it casts the spells on its stones; and it answers emoticons and
/// nexus damage with emoticons of its own. It changes the match state directly and sends no player commands.
class IngameAISimulator : public Component {
public:
    NAMED_MEMBER_ENUM(EAIStyle, Easy, Normal);

    /// The built-in emoticons and their moods, in order.
    static const std::vector<std::pair<std::string, int>>& BuiltInEmoticons();

    void Initialize(FieldType fieldType, std::shared_ptr<NormalGameAIDataRecorder::PlayerData> aiData,
                    std::shared_ptr<AIPlayerDeck> aiDeck, bool useEmoticon);

    void OnChangedGameTurn(const TurnData& turnData);
    virtual void OnStandbyPhase(const TurnData& turnData);
    virtual void OnBattlePhase(const TurnData& turnData);
    bool StandbyToNextPhaseCondition() const { return isEndProcess; }

    void OnShowEmoticon(FieldType side, const std::string& emoticonId);
    void OnMyPortalDamaged(Ref<Nexus> nexus);
    void OnOtherPortalDamaged(Ref<Nexus> nexus);

    Routine DelayedShowEmoticon(float delay, std::string emoticonId);
    Routine CheckEndGameOrWaitOneFrame();
    float RandomDelayTime();
    float RandomPreDelayTime();

    Routine DoAllocatingByAI(float rndPreDelayTime);
    Routine DoAllocatingByData(std::vector<NormalGameAIDataRecorder::AllocatedCardData> allocatedCardDatas,
                               float rndPreDelayTime);
    std::shared_ptr<AISpellCaster> CreateSpellCaster(Ref<SpellStone> spellStone);
    Routine DoSpellCasting(Ref<SpellStone> spellStone, std::shared_ptr<AISpellCaster> caster);

    EAIStyle aiStyle = EAIStyle::Easy;
    bool isEndProcess = false;
    FieldType fieldType = FieldType::SOUTH;
    bool useEmoticon = false;
    std::map<int, std::vector<std::string>> myEmoIdsByType;
    bool OnAIMode = false;
    float minDelayTime = 1;
    float maxDelayTime = 4;
    int startPosZ = -1;

    Ref<Player> aiPlayer() const { return player; }
    Ref<PlayerInfo> aiPlayerInfo() const { return playerInfo; }
    const std::shared_ptr<AIPlayerDeck>& aiPlayerDeck() const { return deck; }
    const std::shared_ptr<NormalGameAIDataRecorder::PlayerData>& aiPlayerData() const { return data; }

private:
    void InitializeForEmoticon();
    void InitializeForRegistEvents();
    void CancelPendingEmoticon();
    /// An emoticon of the mood after a random delay, if the opponent has one.
    void Answer(int mood);
    /// The elapsed standby time, from the whole seconds left.
    float ElapsedStandby(float totalTime) const;
    float NextPreDelay(float preDelayTime, float allocatingLimit);
    Routine LockStep();

    bool isRegistedEvent = false;
    RoutineHandle delayedShowEmoticonRoutine;
    std::map<std::string, int> emotionTypeByEmoId;
    Ref<Player> player;
    Ref<PlayerInfo> playerInfo;
    std::shared_ptr<AIPlayerDeck> deck;
    std::shared_ptr<NormalGameAIDataRecorder::PlayerData> data;
};

}  // namespace duelgate
