#pragma once

#include <optional>
#include <span>
#include <string>

#include "game/lobby/data/ERewardType.h"
#include "platform/replication/WireFields.h"
#include "platform/text/Json.h"

namespace duelgate {

struct CS_Reward {
    /// A reward as the backend grants it. The form of the contents depends on the type.
    struct RewardData {
        /// The first of that type.
        static std::optional<RewardData> TryGetRewardDataByType(std::span<const RewardData> rewards,
                                                                ERewardType wanted);

        /// Nothing, and a line in the log, if the type has no such form or the contents do not decode. The forms are:
        ///
        ///     int                             GAMEMONEY, CASH, RANK_SCORE, TROPHY_SCORE, SHOP_CASH
        ///     std::string                     BOX, EMOTICON, LIMITED_PACKAGE
        ///     OpenTrophyOrBoxResponse         BOX
        ///     RewardBoxInfo                   REWARD_BOX
        ///     RewardCardInfo                  CARD
        ///     RewardPieceInfo                 PIECE
        ///     std::vector<GetCardData>        GET_CARD
        ///     std::vector<GetPieceData>       GET_PIECE
        ///     std::vector<GetEmoticonData>    EMOTICON, if it holds a list
        ///     GetEmoticonData                 EMOTICON, if it holds one
        template <class Form>
        std::optional<Form> TryParseRewardContents() const;

        bool operator==(const RewardData&) const = default;

        ERewardType type = ERewardType::NONE;
        std::string contents;

        void Map(JsonFields& fields) {
            fields("type", type);
            fields("contents", contents);
        }

        WIRE_FIELDS(type, contents);
    };
};

template <>
std::optional<int> CS_Reward::RewardData::TryParseRewardContents() const;
template <>
std::optional<std::string> CS_Reward::RewardData::TryParseRewardContents() const;

}  // namespace duelgate
