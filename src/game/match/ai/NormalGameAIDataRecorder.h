#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/battle/units/IntVector2.h"
#include "game/match/DeckData.h"
#include "game/match/HandCardData.h"
#include "game/match/IngameUserInfoData.h"
#include "game/match/ai/AIDeck.h"
#include "platform/collections/OrderedMap.h"
#include "platform/text/Json.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Records how each side of a ranked or computer match plays: its profile and deck, the order in which cards come into
/// its hand, and per standby the cards it places and the characters that are locked when the standby ends. One side of
/// it is the document that the computer opponent replays.
class NormalGameAIDataRecorder {
public:
    NAMED_MEMBER_ENUM(EAllocateCardAction, Allocate, Lock);

    /// A card that came into the hand.
    struct AIHandCardData {
        AIHandCardData() = default;
        AIHandCardData(int handIdx, std::string cardKey) : handIdx(handIdx), cardKey(std::move(cardKey)) {}

        int handIdx = 0;
        std::string cardKey;

        void Map(JsonFields& fields) {
            fields("handIdx", handIdx);
            fields("cardKey", cardKey);
        }
    };

    /// A grid cell (column, row) of a character on its own half, or a spell stone as a unit vector: left (-1, 0),
    /// right (1, 0), none (0, 0).
    struct GridVector {
        float x = 0;
        float y = 0;

        void Map(JsonFields& fields);
        std::string ToText() const;
    };

    /// A card placed in a standby, or a character locked at its end.
    struct AllocatedCardData {
        AllocatedCardData() = default;
        AllocatedCardData(std::string cardKey, float x, float y, EAllocateCardAction action)
            : cardKey(std::move(cardKey)), allocatedPos{x, y}, action(action) {}
        AllocatedCardData(std::string cardKey, IntVector2 cell, EAllocateCardAction action)
            : AllocatedCardData(std::move(cardKey), static_cast<float>(cell.x), static_cast<float>(cell.y), action) {}

        bool IsLocked() const { return action == EAllocateCardAction::Lock; }

        std::string cardKey;
        GridVector allocatedPos;
        EAllocateCardAction action = EAllocateCardAction::Allocate;

        void Map(JsonFields& fields) {
            fields("cardKey", cardKey);
            fields("allocatedPos", allocatedPos);
            fields("action", action);
            fields.WriteOnly("IsLocked", IsLocked());
        }
    };

    /// One side's recorded play, the document that the computer opponent replays.
    struct PlayerData : AIDeck {
        PlayerData() = default;
        explicit PlayerData(FieldType fieldType) : fieldType(fieldType) {}

        std::string GetLog() const;

        FieldType fieldType = FieldType::SOUTH;
        std::optional<std::string> id;
        std::optional<std::string> nickname;
        int rankScore = 0;
        int endGameTurn = 0;
        std::vector<AIHandCardData> handCardDatas;
        /// By turn, from 1, in the order the turns were first recorded.
        OrderedMap<int, std::vector<AllocatedCardData>> allocatedCardDatas;

        void Map(JsonFields& fields) {
            fields("fieldType", fieldType);
            fields("id", id);
            fields("nickname", nickname);
            fields("rankScore", rankScore);
            fields("endGameTurn", endGameTurn);
            fields("datas", datas);
            fields("handCardDatas", handCardDatas);
            fields("allocatedCardDatas", allocatedCardDatas);
        }
    };

    NormalGameAIDataRecorder();

    /// Characters, buildings and spells, except the monster card "C3001".
    static bool IsRecordableCard(const std::string& cardNo);

    void SetPlayerData(FieldType fieldType, const IngameUserInfoData& playerData, const std::vector<DeckData>& deck);
    void SetPlayerHandCards(FieldType fieldType, const std::vector<HandCardData>& handCardDatas);
    /// Records the reroll marker "Reset" as well, which the computer's deck reads as a new hand.
    void AddPlayerHandCard(FieldType fieldType, int idx, const HandCardData* handCardData);
    /// The turn's list is made even when the card is not recorded.
    void AddAllocatedCardData(FieldType fieldType, int nowTurn, const AllocatedCardData& allocatedCardData);
    void AddAllocatedCardDatas(FieldType fieldType, int nowTurn, const std::vector<AllocatedCardData>& datas);
    void SetEndGameData(int gameTurn, FieldType winnerField);

    PlayerData* TryGetPlayerData(FieldType fieldType) { return playerDatas.Find(fieldType); }
    std::string GetLog() const;

    /// The whole recorder as a document; sides are named.
    std::string ToJson() const;

    // Files. None of these throws: a failure is a log line.

    static void SavePlayerData(const PlayerData& playerData, const std::filesystem::path& path);
    static std::optional<PlayerData> LoadPlayerData(const std::filesystem::path& path);
    static void SavePlayerDataFromLocal(const PlayerData& playerData, const std::string& fileName);
    static std::optional<PlayerData> LoadPlayerDataFromLocal(const std::string& fileName);
    static void SaveToLocal(const NormalGameAIDataRecorder& recorder);
    static std::optional<NormalGameAIDataRecorder> LoadFromLocal(const std::string& fileName);

    /// The document of one side, or none with the reason logged.
    static std::optional<PlayerData> ReadPlayerData(std::string_view text);

    std::string version = "1.0";
    FieldType winnerField = FieldType::SOUTH;
    OrderedMap<FieldType, PlayerData> playerDatas;
};

}  // namespace duelgate
