#pragma once

#include <optional>
#include <span>
#include <string>

#include "game/lobby/data/ERewardType.h"
#include "platform/text/Json.h"

namespace duelgate {

/// The older form of a reward. For a card or piece, `contents` is 1000000 + the card's number × 100 + the count.
struct RewardData {
    struct Cards {
        std::string cardKey;
        int count = 0;
    };

    /// The first of that type.
    static std::optional<RewardData> TryGetRewardDataByType(std::span<const RewardData> rewards, ERewardType wanted);

    /// No key and no copies for any type but `CARD` and `PIECE`.
    Cards ParseToCardData() const;

    ERewardType type{};
    int contents = 0;

    void Map(JsonFields& fields) {
        fields("type", type);
        fields("contents", contents);
    }
};

}  // namespace duelgate
