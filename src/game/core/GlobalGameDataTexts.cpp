// What the player reads: names, rich texts, dates and prices.
#include <array>

#include "game/core/DateHelper.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataManager.h"
#include "game/ui/shop/BoxProductShopData.h"
#include "platform/collections/Lists.h"
#include "platform/device/Store.h"
#include "platform/log/Log.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

using Names = OrderedMap<std::string, std::string>;

/// The value that a spell's upgrade shows: its title, and the column of the spell texts that has its path.
struct SpellUpgrade {
    // The number under which `UIText` finds the title.
    const char* titleNo;
    const char* column;
};

// Null for a card without an entry. The check of the unit type only logs, and the search goes on
// regardless. The result points into a static map, so callers may keep it.
const SpellUpgrade* FindSpellUpgrade(std::string_view cardNo) {
    static const OrderedMap<std::string, SpellUpgrade> kUpgrades = {
        {"S0001", {"00178", "Data3"}}, {"S0002", {"00180", "Data4"}}, {"S0003", {"00178", "Data2"}},
        {"S0004", {"00183", "Data2"}}, {"S0005", {"00181", "Data3"}}, {"S0006", {"00182", "Data1"}},
        {"S0007", {"00179", "Data3"}},
    };
    if (GlobalGameData::GetUnitType(cardNo) != EUnitType::Spell) Log::Info("Not Spell Card : {{{0}}}", cardNo);
    return kUpgrades.Find(cardNo);
}

/// Product ids of one length, from `first` to `last`, that share a name.
struct PackageRange {
    // Both ends are included and have the same length and the same letters before their digits.
    std::string_view first;
    std::string_view last;
    const char* textNo;

    // Ids of equal length and prefix sort as text just as their numbers do, so no parsing is
    // needed. The digit check rejects an id such as LP01A, which would otherwise sort between
    // LP017 and LP022.
    bool Contains(std::string_view id) const {
        const size_t firstDigit = first.find_first_of("0123456789");
        return id.size() == first.size() && id >= first && id <= last &&
               id.find_first_not_of("0123456789", firstDigit) == std::string_view::npos;
    }
};

// The ranges don't overlap, so their order doesn't affect the result. Several ranges may share one
// name, as those with 00470 do.
constexpr PackageRange kPackages[] = {
    {"LP001", "LP001", "25510"},       {"LP002", "LP009", "00469"},       {"LP010", "LP014", "00135"},
    {"LP015", "LP016", "00470"},       {"LP017", "LP022", "00471"},       {"LP023", "LP030", "00470"},
    {"LP031", "LP035", "00147"},       {"LP036", "LP036", "00473"},       {"cash1001", "cash1001", "00468"},
    {"cash1002", "cash1034", "00469"}, {"cash1035", "cash1037", "00470"}, {"cash1038", "cash1038", "00472"},
};

// Owns copies of both texts, so it doesn't depend on the store's product after the search.
struct StorePrice {
    std::string amount;
    std::string currencyCode;
};

// Empty while the store isn't initialized, and for a product that it doesn't know. Both public
// getters turn that into an empty text.
std::optional<StorePrice> FindStorePrice(std::string_view productId) {
    if (!Store::IsInitialized()) {
        Log::Info("[Error] StoreController is null");
        return std::nullopt;
    }
    const Store::Product* product = Store::FindProduct(productId);
    if (!product) {
        Log::Info("[Error] Not invalid item code");
        return std::nullopt;
    }
    // The amount is the bare number, without a currency sign; the sign comes separately from
    // `GetStoreProductISOSign`.
    return StorePrice{Format("{0}", product->localizedPrice), product->isoCurrencyCode};
}

}  // namespace

std::string GlobalGameData::GetCardClassName(ECardClass cardClass) {
    // Indexed by the value of the class, so the order must follow `ECardClass`. A value outside
    // the list gets the name of the first class.
    constexpr std::array kTextNos = {"00043", "00042", "00041", "00040"};
    return UIText(Lists::ValueOr(kTextNos, static_cast<int>(cardClass), kTextNos.front()));
}

std::string GlobalGameData::GetMatchTypeText(EMatchType type) {
    // A match against the AI gets the same text as one against a player.
    if (type == EMatchType::PERSONAL || type == EMatchType::PERSONAL_AI) return UIText("00125");
    return type == EMatchType::FRIENDSHIP ? UIText("00127") : "";
}

std::string GlobalGameData::GetGameResultText(EGameResult result, bool isOpposite) {
    if (result == EGameResult::DRAW) return UIText("00124");
    if (result != EGameResult::WIN && result != EGameResult::LOSE) return {};
    // `isOpposite` swaps the two sides: a WIN seen from the opposite side reads 00123, and a LOSE
    // reads 00122. A draw was answered above, as it reads the same from both.
    return UIText((result == EGameResult::WIN) != isOpposite ? "00122" : "00123");
}

std::string GlobalGameData::GetMoveSpeedText(float speed) {
    // Must run from fast to slow, because the first bound reached wins. A speed of 2.2 misses 3
    // and 2.5 and stops at 2, which gives 00218; below 0.5 the loop finds nothing.
    constexpr std::pair<float, const char*> kSpeeds[] = {
        {3, "00216"}, {2.5f, "00217"}, {2, "00218"}, {1.5f, "00219"}, {0.5f, "00220"}};
    for (const auto& [slowest, textNo] : kSpeeds) {
        if (speed >= slowest) return UIText(textNo);
    }
    return UIText("00198");
}

std::string GlobalGameData::GetAttackRangeText(float range) {
    // A range below the limit for ranged units is shown as a word instead of a number.
    return range >= UnitData::kRangedFromTiles ? ToText(range) : UIText("00221");
}

std::string GlobalGameData::GetAttackDamageText(int damage) {
    // Zero gets a text of its own; other values are shown as numbers.
    return damage == 0 ? UIText("00248") : ToText(damage);
}

std::string GlobalGameData::GetAreaName(std::string_view areaNo) {
    static const Names kTextNos = {{"A0", "00176"}, {"A1", "00177"}, {"A2", "00178"}, {"A3", "00179"}, {"A4", "00180"},
                                   {"A5", "00181"}, {"A6", "00182"}, {"A7", "00183"}, {"A8", "00184"}, {"A9", "00185"}};
    // An unknown area is logged as an error and shown as an empty text.
    if (const std::string* textNo = kTextNos.Find(areaNo)) return UIText(*textNo);
    Log::Error("GlobalGameData : GetAreaName, AreaNo({0}) is not implemented", areaNo);
    return {};
}

std::string GlobalGameData::GetSpellUpgradeTargetTitleText(std::string_view cardNo) {
    const SpellUpgrade* upgrade = FindSpellUpgrade(cardNo);
    return upgrade ? UIText(upgrade->titleNo) : "";
}

// Takes two lookups: the spell's row in the text table names a path, and the path picks the value
// from the record for this level. For S0002 the path is in the column Data4.
std::string GlobalGameData::GetSpellUpgradeValueText(std::string_view spellKey, int level) {
    const auto spell = StorageMaster::TryGetSpellData(spellKey, level);
    // A spell without a record at this level gives -1, whereas a missing table or upgrade entry
    // gives an empty text below.
    if (!spell) return "-1";
    const auto texts = XmlDataManager::LoadXmlData(XmlKeys::SpellTextData, XmlDataDic::EType::ASSET_BUNDLE_XML);
    const SpellUpgrade* upgrade = FindSpellUpgrade(spellKey);
    if (!texts || !upgrade) return {};
    const std::string value = spell->GetStringData(texts->FindData("SpellNo", spellKey, upgrade->column));
    Log::Info("CardNo : {0}, Lvl : {1}, Data3 : {2}", spellKey, level, value);
    return value;
}

std::string GlobalGameData::CreateCardLevelText(int level, int) {
    constexpr int kLabelSize = 28;
    // The size applies to the label alone; the number takes that of the surrounding text.
    return Format("<size={0}>Lv </size>{1}", kLabelSize, level);
}

std::string GlobalGameData::CreateCardCountText(int count, int fontSize) {
    // The sign is 5 smaller than the font size passed in, so 40 gives 35. The count itself gets no
    // size here.
    return Format("<size={0}><color=#A8FDFEFF>x </color></size>{1}", fontSize - 5, count);
}

std::string GlobalGameData::CreateBattleRecordText(int wins, int losses, int) {
    return Format("<color=#FFB13CFF>{0}{1}</color> <color=#A8ADACFF>{2}{3}</color>", wins, UIText("00113"), losses,
                  UIText("00114"));
}

std::string GlobalGameData::CreateGuileMemberCountText(int members, int maxMembers, int) {
    return Format("<color=#DF9F06FF>{0}</color>/{1}", members, maxMembers);
}

std::string GlobalGameData::GetFixedItemText(const BoxProductShopData& box, ECardClass cardClass) {
    // In the order of `ECardClass`, since the class serves as the index.
    const std::array counts = {box.fixNormalCard, box.fixRareCard, box.fixHeroCard, box.fixLegendCard};
    const int index = static_cast<int>(cardClass);
    const std::string name =
        Lists::HasIndex(counts, index) ? Format("{0} {1}", GetCardClassName(cardClass), UIText("00207")) : "";
    return Format("{0} <size=40><color=#A8FDFEFF>x</color>{1}</size>", name, Lists::ValueOr(counts, index));
}

std::string GlobalGameData::CreateRewardContentsText(ERewardType, int amount) {
    return ToText(amount);
}

// Shows the two largest units that apply and drops the rest: 1 day, 3 hours and 20 minutes shows 1
// and 3. Colours are passed without the number sign, which is added here.
std::string GlobalGameData::GetRemainTimeText(TimeSpan span, std::string_view leftColor, std::string_view rightColor) {
    // The placeholders let each language's text decide where the two numbers stand.
    const auto fill = [&](std::string_view textNo, int left, int right) {
        constexpr const char* kColored = "<color=#{0}>{1}</color>";
        const std::string text = Text::Replace(UIText(textNo), "[data1]", Format(kColored, leftColor, left));
        return Text::Replace(text, "[data2]", Format(kColored, rightColor, right));
    };
    // A time that has already passed shows as 0 minutes and 0 seconds.
    span = std::max(span, TimeSpan());
    if (span.Days() > 0) return fill("00150", span.Days(), span.Hours());
    if (span.Hours() > 0) return fill("00149", span.Hours(), span.Minutes());
    return fill("00408", span.Minutes(), span.Seconds());
}

std::string GlobalGameData::ConvertUTCDateToString(DateTime date) {
    return date.ToText(DateFormat);
}

std::string GlobalGameData::UtcToLocalTime(DateTime utc) {
    // Asks for the offset at the given time rather than the present one, since daylight saving can
    // make them differ.
    return ConvertUTCDateToString(utc + LocalOffsetAt(utc));
}

// The date in UTC, which near midnight can differ from the player's own.
std::string GlobalGameData::Today() {
    return ConvertUTCDateToString(Clock::UtcNow());
}

TimeSpan GlobalGameData::TimeDifference(std::string_view format, std::string_view now, std::string_view other) {
    const auto from = DateHelper::TryParseToDateTime(format, now);
    const auto to = DateHelper::TryParseToDateTime(format, other);
    // If either text fails to parse the result is zero, which a caller can't tell from two equal
    // times.
    return from && to ? TimeDifference(*from, *to) : TimeSpan();
}

std::string GlobalGameData::GetStoreProductLocalPrice(std::string_view productId) {
    const auto price = FindStorePrice(productId);
    if (!price) return {};
    Log::Info("Local price : {0}", price->amount);
    return price->amount;
}

std::string GlobalGameData::GetStoreProductISOSign(std::string_view productId) {
    const auto price = FindStorePrice(productId);
    if (!price) return {};
    Log::Info("ISO Code : {0}", price->currencyCode);
    // Gives the sign for the code, such as A$ for AUD.
    return ConvertISOSign(price->currencyCode);
}

std::string GlobalGameData::ConvertISOSign(std::string_view currencyCode) {
    static const Names kSigns = {{"KRW", "₩"},  {"AUD", "A$"}, {"USD", "$"}, {"CAD", "C$"},
                                 {"MYR", "RM"}, {"EUR", "€"},  {"GBP", "£"}};
    return kSigns.ValueOr(currencyCode);
}

std::string GlobalGameData::GetPriceType(ELanguageType language) {
    // Depends on the language alone, not on the currency of the store.
    return language == ELanguageType::KOREAN ? "￦" : "$";
}

std::string GlobalGameData::GetLimitPackageName(std::string_view productId) {
    for (const PackageRange& range : kPackages) {
        // Returns the number of the text, such as 25510 for LP001, not the text itself. The caller
        // still has to look it up.
        if (range.Contains(productId)) return range.textNo;
    }
    Log::Info("[Error] not invalid code = {0}", productId);
    return {};
}

}  // namespace duelgate
