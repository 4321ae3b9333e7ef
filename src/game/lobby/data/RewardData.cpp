/*
 * Searches a list of rewards for a type, and splits the packed number of a card or piece into a
 * key and a count.
 */
#include "game/lobby/data/RewardData.h"

#include "platform/log/Log.h"

namespace duelgate {

std::optional<RewardData> RewardData::TryGetRewardDataByType(std::span<const RewardData> rewards, ERewardType wanted) {
    Log::Info("Start TryGetRewardDataByType({0})", wanted);
    for (const RewardData& reward : rewards) {
        Log::Info("Check TryGetRewardDataByType({0}) == d.Type({1})", wanted, reward.type);
        if (reward.type == wanted) return reward;
    }
    return std::nullopt;
}

RewardData::Cards RewardData::ParseToCardData() const {
    constexpr int64_t kCardMark = 1'000'000;
    constexpr int kCountRange = 100;
    if (type != ERewardType::CARD && type != ERewardType::PIECE) return {};
    // For `contents` 1012303, (1012303 - 1000000) / 100 gives 123 and 1012303 % 100 gives 3:
    // "S123" or "C123", three copies.
    return {(type == ERewardType::CARD ? "S" : "C") + ToText((contents - kCardMark) / kCountRange),
            contents % kCountRange};
}

}  // namespace duelgate
