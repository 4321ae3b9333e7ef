/*
 * Decodes the contents of a reward into the form that the caller asks for, provided that the
 * reward's type admits it. Numbers and plain text have their own specializations, while the JSON
 * forms share one template, which takes its type, name and log severity from a `Document`
 * constant. A refusal writes to the log and gives an empty result.
 */
#include "game/lobby/data/CS_Reward.h"

#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/ui/shop/RewardContents.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

using enum ERewardType;
using Reward = CS_Reward::RewardData;

/// The type of reward whose contents are a certain JSON document, and how loudly a failure to read one is logged.
struct Document {
    ERewardType type;
    const char* name;
    // Applies to a wrong type as well as to contents that do not decode.
    LogType failure;
};

// A null pointer cannot initialize a `Document`, so a form without an entry below fails to
// compile.
template <class Form>
constexpr std::nullptr_t kDocument = nullptr;
template <>
constexpr Document kDocument<OpenTrophyOrBoxResponse>{BOX, "OpenTrophyOrBoxResponse", LogType::Log};
template <>
constexpr Document kDocument<RewardBoxInfo>{REWARD_BOX, "RewardBoxInfo", LogType::Log};
template <>
constexpr Document kDocument<RewardCardInfo>{CARD, "RewardCardInfo", LogType::Log};
template <>
constexpr Document kDocument<RewardPieceInfo>{PIECE, "RewardPieceInfo", LogType::Error};
template <>
constexpr Document kDocument<std::vector<GetCardData>>{GET_CARD, "GetCardData list", LogType::Error};
template <>
constexpr Document kDocument<std::vector<GetPieceData>>{GET_PIECE, "GetPieceData list", LogType::Error};
template <>
constexpr Document kDocument<std::vector<GetEmoticonData>>{EMOTICON, "GetEmoticonData list", LogType::Error};
template <>
constexpr Document kDocument<GetEmoticonData>{EMOTICON, "GetEmoticonData", LogType::Error};

// Returns `nullopt_t`, which converts to the optional of whichever form the caller returns.
std::nullopt_t RefuseType(ERewardType type, std::string_view form, LogType severity = LogType::Log) {
    Log::Write(severity, Format("TryParseRewardDataByType TypeError : ParseType({0}) is not {1}!", type, form));
    return std::nullopt;
}

std::nullopt_t RefuseContents(std::string_view contents, std::string_view form, LogType severity = LogType::Log) {
    Log::Write(severity, Format("TryParseRewardDataByType ParseError : Contents({0}) is not {1}!", contents, form));
    return std::nullopt;
}

}  // namespace

std::optional<Reward> Reward::TryGetRewardDataByType(std::span<const Reward> rewards, ERewardType wanted) {
    const auto found = std::ranges::find(rewards, wanted, &Reward::type);
    return found == rewards.end() ? std::nullopt : std::optional(*found);
}

template <>
std::optional<int> Reward::TryParseRewardContents() const {
    // The type is tested before the contents: "12" gives 12 in a CASH reward, but is refused in a
    // CARD reward.
    if (!Lists::Contains(std::array{GAMEMONEY, CASH, RANK_SCORE, TROPHY_SCORE, SHOP_CASH}, type))
        return RefuseType(type, "INT");
    if (const auto amount = TryParse<int>(contents)) return amount;
    return RefuseContents(contents, "INT");
}

template <>
std::optional<std::string> Reward::TryParseRewardContents() const {
    if (!Lists::Contains(std::array{BOX, EMOTICON, LIMITED_PACKAGE}, type)) return RefuseType(type, "STRING");
    // Cannot fail once the type fits: empty contents give an empty string, not `nullopt`.
    return contents;
}

template <class Form>
std::optional<Form> Reward::TryParseRewardContents() const {
    constexpr Document document = kDocument<Form>;
    if (type != document.type) return RefuseType(type, document.name, document.failure);
    try {
        // The optional lets the decoder give nothing without throwing, which then falls through to
        // the refusal below.
        if (auto decoded = FromJson<std::optional<Form>>(contents)) return decoded;
    } catch (const FormatError& error) {
        // Does not return, so contents that throw leave two lines in the log: the decoder's
        // message, then the refusal with the contents.
        Log::Write(document.failure, error.what());
    }
    return RefuseContents(contents, document.name, document.failure);
}

// The template's body is visible only here, so each form must be instantiated here for other
// sources to link. A new JSON form needs a line here and a `Document` entry above.
template std::optional<OpenTrophyOrBoxResponse> Reward::TryParseRewardContents() const;
template std::optional<RewardBoxInfo> Reward::TryParseRewardContents() const;
template std::optional<RewardCardInfo> Reward::TryParseRewardContents() const;
template std::optional<RewardPieceInfo> Reward::TryParseRewardContents() const;
template std::optional<std::vector<GetCardData>> Reward::TryParseRewardContents() const;
template std::optional<std::vector<GetPieceData>> Reward::TryParseRewardContents() const;
template std::optional<std::vector<GetEmoticonData>> Reward::TryParseRewardContents() const;
template std::optional<GetEmoticonData> Reward::TryParseRewardContents() const;

}  // namespace duelgate
