#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/battle/units/IntVector2.h"
#include "platform/assets/Asset.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class PlayerAIDataAsset;

/// The records of the AI test's scripts: per side and turn, the characters that the match server places at the start
/// of the standby.
namespace AITest {

NAMED_ENUM(EAllocateActionType, AllocateCard, SendOffencerOne, SendOffencerAll);

/// The actions of one turn, in execution order.
struct AllocateTurnAIData {
    struct ActionData {
        EAllocateActionType actionType = EAllocateActionType::AllocateCard;
        std::string cardKey;
        IntPosition pos;

        void Describe(Fields& fields);
    };

    std::vector<ActionData> datas;

    void Describe(Fields& fields);
};

/// One side's script: entry n − 1 for turn n.
struct PlayerAIData {
    int mapSkinIdx = 0;
    int cardLevel = 1;
    std::vector<AllocateTurnAIData> allocateTurnAIDatas;

    /// Nothing for a turn below 1 or beyond the list.
    std::optional<AllocateTurnAIData> TryGetAllocateTurnAIData(int turn) const;

    void Describe(Fields& fields);
};

/// The scripts of both sides.
struct AIGameData {
    std::string description;
    std::string gamesettingName = "default";
    Ref<PlayerAIDataAsset> northPlayerAIData;
    Ref<PlayerAIDataAsset> southPlayerAIData;

    void Describe(Fields& fields);
};

}  // namespace AITest

/// A side's script of the AI test, authored as content.
class PlayerAIDataAsset : public Asset {
public:
    void Describe(Fields& fields) override;

    AITest::PlayerAIData playerAIData;
};

/// The AI test's match: both sides' scripts. The test layer takes it from the signed-in user's data under the key
/// `kUserDataKey`.
class AIGameDataAsset : public Asset {
public:
    static constexpr std::string_view kUserDataKey = "AIGameDataAsset";

    void Describe(Fields& fields) override;

    AITest::AIGameData gameData;
};

}  // namespace duelgate
