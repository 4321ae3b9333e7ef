// Keys, the names of sprites, table cells, and the numbers of cards.
#include "game/core/GlobalGameData.h"

#include <array>

#include "game/core/CardUpgradeData_New.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

constexpr float kGrowthPerLevel = 0.05f;
constexpr int kWithoutUpgradeTable = 1;

using ByClass = std::array<const char*, 4>;

// The values have to stand in the order of the enum: Normal, Rare, Hero, Legend. A class number
// without an entry takes the first.
std::string OfClassOrNormal(ECardClass cardClass, const ByClass& values) {
    return Lists::ValueOr(values, static_cast<int>(cardClass), values.front());
}

/// Cuts off the level, the last part between the "_", from a key of more than `levelPart` parts.
std::string WithoutLevel(std::string_view key, int levelPart) {
    const auto parts = Text::Split(key, '_');
    // With `levelPart` 2, "ST_0001_3" has three parts and loses its last two characters, while
    // "ST_0001" has only two and stays whole. A bare key can therefore be passed again without
    // harm.
    if (Lists::HasIndex(parts, levelPart)) key.remove_suffix(parts.back().size() + 1);
    return std::string(key);
}

// The common end of both icon look-ups: a type without an icon is logged and gives an empty name.
std::string NoRewardIcon() {
    Log::Error("GlobalGameData : 등록되지않은 Reward Type의 Icon Name을 요청하였습니다.");
    return {};
}

}  // namespace

EUnitType GlobalGameData::GetUnitType(std::string_view key) {
    // The prefixes of two characters have to be tested before the single letter, or a "C2" key
    // would end up as a plain `Character`.
    if (key.starts_with("C2")) return EUnitType::Building;
    if (key.starts_with("C1") || key.starts_with("C3")) return EUnitType::SubCharacter;
    if (key.starts_with('C')) return EUnitType::Character;
    if (key.starts_with("M2")) return EUnitType::Monster_FinalBoss;
    if (key.starts_with("M1")) return EUnitType::Monster_MiddleBoss;
    // An empty key counts as a normal monster. Returning here also guarantees that `key[0]` exists
    // further down.
    if (key.starts_with('M') || key.empty()) return EUnitType::Monster_Normal;
    if (key.starts_with('S')) return EUnitType::Spell;
    // "None" is an empty hand slot, and "Reset" a reroll.
    if (key[0] != 'N' && key[0] != 'R') Log::Error("Helper : {0}, Char({1}) not found type", ThisMethod(), key[0]);
    return EUnitType::None;
}

// Coarser than `GetUnitType`: "C1" and "C3" are plain characters here, and boss keys are plain
// monsters. An unknown or empty key gives `Error` without a log entry.
ECardType GlobalGameData::GetCardType(std::string_view key) {
    if (key.starts_with("C2")) return ECardType::BuildingCharacter;
    if (key.starts_with('C')) return ECardType::Character;
    if (key.starts_with('M')) return ECardType::Monster;
    return key.starts_with('S') ? ECardType::Spell : ECardType::Error;
}

EQuestType GlobalGameData::Quest_GetType(std::string_view questNo) {
    // A shorter text is no problem for `substr` at 0. An empty number gives an empty kind, which
    // is logged and treated as a daily quest.
    const std::string_view kind = questNo.substr(0, 2);
    if (kind == "WQ") return EQuestType::WeeklyQuest;
    if (kind != "DQ") Log::Error("QuestType({0}) is not implemented.(return EQuestType.DailyQuest)", kind);
    return EQuestType::DailyQuest;
}

std::string GlobalGameData::CreateUnitSkillKey(std::string_view skillKey, int level) {
    return Format("{0}_{1}", skillKey, level);
}

std::string GlobalGameData::GetOriginalUnitSkillKey(std::string_view key) {
    // 2, because the bare skill key already contains a "_", as in "ST_0001".
    return WithoutLevel(key, 2);
}

std::string GlobalGameData::CreateSpellKey(std::string_view spellKey, int level) {
    return Format("{0}_{1}", spellKey, level);
}

std::string GlobalGameData::GetOriginalSpellKey(std::string_view key) {
    // 1, because a bare spell key has no "_": "S0001_3" becomes "S0001".
    return WithoutLevel(key, 1);
}

std::string GlobalGameData::CreateEmoticonId(std::string_view packKey, int emoticonNo) {
    // Reads the part after the first "_" and pads it to three digits. A key without a readable
    // number there counts as pack 1, so emoticon 2 becomes "EMC001_2".
    return Format("EMC{0:D3}_{1}", StringParseToInt(Lists::ValueOr(Text::Split(packKey, '_'), 1), 1), emoticonNo);
}

std::string GlobalGameData::CreateGuildMarkName(int number) {
    // Padded to four digits, so 12 gives "GM0012"; the skin names below are not padded.
    return Format("GM{0:D4}", number);
}

std::string GlobalGameData::CreateBGSkinName(int number) {
    return Format("BG{0}", number);
}

std::string GlobalGameData::CreateMapSkinName(int number) {
    return Format("MAP{0}", number);
}

std::string GlobalGameData::GetCardFrameName(ECardClass cardClass) {
    return OfClassOrNormal(cardClass, {"frame_card_normal", "frame_card_rare", "frame_card_hero", "frame_card_legend"});
}

std::string GlobalGameData::GetMonsterFrameName(ECardClass cardClass) {
    return OfClassOrNormal(
        cardClass, {"frame_monster_normal", "frame_monster_rare", "frame_monster_hero", "frame_monster_legend"});
}

std::string GlobalGameData::GetPieceFrameName(ECardClass cardClass) {
    constexpr ByClass kFrames = {"piece_frame_normal", "piece_frame_rare", "piece_frame_epic", "piece_frame_legend"};
    // Unlike the card frames, an unknown class does not fall back to Normal here: it is logged and
    // the name stays empty.
    const std::string name = Lists::ValueOr(kFrames, static_cast<int>(cardClass), "");
    if (name.empty()) Log::Error("Not setting Piece Class Type");
    return name;
}

std::string GlobalGameData::GetCardImageName(std::string_view cardNo) {
    return Format("Sprite_{0}", cardNo);
}

std::string GlobalGameData::GetRewardIconName(ERewardType type) {
    using enum ERewardType;
    if (type == GAMEMONEY) return "IconLobbyMoney";
    if (type == CASH) return "IconLobbyCash";
    if (type == LEAGUE_RATING || type == LEAGUE_SCORE) return "IconLeagueScore";
    if (type == RANK_RATING || type == RANK_SCORE) return "IconRankSocre";
    return NoRewardIcon();
}

std::string GlobalGameData::GetLobbyRewardIconName(ERewardType type) {
    // The lobby has icons for these two types only; league and rank rewards, which
    // `GetRewardIconName` knows, are logged here.
    if (type == ERewardType::GAMEMONEY) return "IconMoney";
    if (type == ERewardType::CASH) return "IconCash";
    return NoRewardIcon();
}

std::string GlobalGameData::GetCardColorByClass(ECardClass cardClass) {
    return OfClassOrNormal(cardClass, {Color_Card_Normal, Color_Card_Rare, Color_Card_Hero, Color_Card_Legend});
}

int GlobalGameData::StringParseToInt(std::string_view text, int defaultValue) {
    return TryParse<int>(text).value_or(defaultValue);
}

float GlobalGameData::StringParseToFloat(std::string_view text, float defaultValue) {
    return TryParse<float>(text).value_or(defaultValue);
}

ECardClass GlobalGameData::StringParseToECardClass(std::string_view text, ECardClass defaultValue) {
    // The number is not checked against the classes, so 7 comes out as a class without a name.
    // `OfClassOrNormal` and `GetCardFirstLevel` treat such a value as Normal.
    return static_cast<ECardClass>(StringParseToInt(text, static_cast<int>(defaultValue)));
}

bool GlobalGameData::StringParseToBool(std::string_view text, bool defaultValue) {
    return TryStringParseToBool(text).value_or(defaultValue);
}

std::optional<bool> GlobalGameData::TryStringParseToBool(std::string_view text) {
    const auto number = TryParse<int>(text);
    // An unreadable cell stays distinct from a flag that is off: "0" and "-1" give false, "" gives
    // no value. `ReadCharacters` relies on this to log bad cells.
    return number ? std::optional(*number > 0) : std::nullopt;
}

int GlobalGameData::CalculateUnitAbility(int value, int level) {
    // The cast selects the float overload; without it this method would call itself endlessly.
    // That result is already whole, so truncating loses nothing.
    return Truncate(CalculateUnitAbility(static_cast<float>(value), level));
}

float GlobalGameData::CalculateUnitAbility(float value, int level) {
    // Growth is linear on the value of level 1, not compounded: the factor is 1 at level 1, 1.15
    // at level 4 and 1.5 at level 11. 90 at level 4 is 103.5, which becomes 104.
    const float factor = (static_cast<float>(level) - 1) * kGrowthPerLevel + 1;
    return static_cast<float>(RoundToInt(value * factor));
}

int GlobalGameData::RoundToInt(double value) {
    // The inner rounding to four decimals comes first: 103.49999 becomes 103.5 and then 104, where
    // a single rounding would give 103.
    return RoundHalfAway(RoundHalfAway(value, 4));
}

float GlobalGameData::RoundCardDeckAvgCost(double cost) {
    // One decimal, with halves going to the even digit, unlike `RoundToInt`: 3.25 gives 3.2 and
    // 3.75 gives 3.8.
    return static_cast<float>(RoundHalfEven(cost, 1));
}

int GlobalGameData::GetMaxPieceCount(ECardClass cardClass) {
    // Locking keeps the table alive for the length of the call. A table that was never set and one
    // that is already gone both give the fallback.
    const auto table = cardUpgradeData.lock();
    return table ? table->GetMaxPieceCount(cardClass) : kWithoutUpgradeTable;
}

int GlobalGameData::GetCardUpgradePiece(ECardClass cardClass, int level) {
    // Class and level are handed on unchecked; what a level outside the table gives is up to the
    // table.
    const auto table = cardUpgradeData.lock();
    return table ? table->GetNeedUpgradePiece(cardClass, level) : kWithoutUpgradeTable;
}

int GlobalGameData::GetCardConsumePiece(ECardClass cardClass, int level) {
    const auto table = cardUpgradeData.lock();
    return table ? table->GetConsumeUpgradePiece(cardClass, level) : kWithoutUpgradeTable;
}

int GlobalGameData::GetCardUpgradePrice(ECardClass cardClass, int level) {
    const auto table = cardUpgradeData.lock();
    return table ? table->GetNeedUpgradePrice(cardClass, level) : kWithoutUpgradeTable;
}

int GlobalGameData::GetCardFirstLevel(ECardClass cardClass) {
    constexpr int kFirstLevels[] = {1, 2, 4, 6};
    const int index = static_cast<int>(cardClass);
    // The range is tested before the array is read, and a class outside it begins at level 1. The
    // 4 repeats the length of `kFirstLevels`, so a new class needs both changed.
    return index >= 0 && index < 4 ? kFirstLevels[index] : 1;
}

}  // namespace duelgate
