// The shop: the product lists, today's products, purchases with gold and gems, and the store's purchases of gems and
// packages, each of which is granted once, for a transaction that the store issued.
#include <variant>

#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "devserver/Shop.h"
#include "devserver/ZirNotices.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/device/Store.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

namespace duelgate::devserver {
namespace {

// The "type" numbers of a reward record. A box has two: kRewardRewardBox where a package only
// lists it, and kRewardBox where it has been opened and the record holds the loot.
constexpr int kRewardGameMoney = 0, kRewardCash = 1, kRewardGetCard = 12, kRewardGetPiece = 13, kRewardBox = 15,
              kRewardRewardBox = 1003;
// Bounds and single values of the ProductType column, as BuyTodayProduct tests them: up to 3 is
// pieces, 4 to 7 cards, 8 to 10 a box, 11 gems and 13 gold. Another number, such as 12, is refused
// there.
constexpr int kTodayLastPiece = 3, kTodayLastCard = 7, kTodayGold = 13, kTodayCash = 11, kTodaySmallBox = 8,
              kTodayLargeBox = 10;

// The tables hold text. std::stoi throws when the text does not start with a number, an empty cell
// included, and drops what follows the digits, so "12.5" would give 12.
int Column(const SourceRow& row, std::string_view column) {
    return std::stoi(row.At(std::string(column)));
}

Json ProductList(const Rules& rules, std::string_view table) {
    Json list = Json::Array();
    for (const auto& [itemNo, row] : rules.Table(table).rows) {
        list.Add({{"ItemNo", itemNo}, {"Price", Column(row, "Price")}, {"Amount", Column(row, "Amount")}});
    }
    return list;
}

Reply GoldProductData(CommandCall& call) {
    return Reply::Document(ProductList(call.backend.GameRules(), "goldProducts"));
}

Reply CashProductData(CommandCall& call) {
    return Reply::Document(ProductList(call.backend.GameRules(), "cashProducts"));
}

Reply NextTodayUpdateTime(CommandCall& call) {
    const Account account = call.Subject();
    // The time is asked for by account, as it is for the daily draw and the offers, so that what
    // is announced and what is drawn go by the same clock.
    return Reply::Value(Shop::NextRenewal(call.backend.Store().Now(account.id)).ToText());
}

/// `ETodayProductType`, and `EMoneyType` (GOLD 0, CASH 1): the tables give an enumeration's position.
int TodayType(const SourceRow& row) {
    return Column(row, "ProductType");
}

int MoneyType(const SourceRow& row) {
    return Column(row, "MoneyType");
}

// A key was stored when the day's products were drawn, so it can outlast its table row if the
// tables change during the day; that ends in NoRecord and not in a null row.
const SourceRow& TodayRow(const Rules& rules, std::string_view key) {
    const SourceRow* row = rules.Table("todayProducts").rows.Find(key);
    if (!row) throw NoRecord("a product that the tables do not have");
    return *row;
}

/// The first product of the day is free.
bool IsFree(const TodayProduct& product) {
    return product.slotIndex == 0;
}

// The free slot shows price and discount as 0, and BuyTodayProduct charges by the same IsFree, so
// the two must change together. For the others Discount is only shown: the charge is the full
// Price column. Slot 0 has the quest number "TQ1".
Json TodayRecord(const Rules& rules, const TodayProduct& product) {
    const SourceRow& row = TodayRow(rules, product.key);
    const bool free = IsFree(product);
    return {{"SlotIndex", product.slotIndex},
            {"Content", row.At("Content")},
            {"ProductType", TodayType(row)},
            {"Count", Column(row, "Count")},
            {"MoneyType", MoneyType(row)},
            {"Price", free ? 0 : Column(row, "Price")},
            {"IsBought", product.isBought},
            {"QuestNo", "TQ" + std::to_string(product.slotIndex + 1)},
            {"Discount", free ? 0 : Column(row, "Discount")},
            {"IsOpen", product.isOpen ? 1 : 0}};
}

// The first request of a day also draws and stores that day's products, through Today.
Reply TodayProductData(CommandCall& call) {
    const Account account = call.Subject();
    Json list = Json::Array();
    for (const TodayProduct& product :
         call.backend.ShopStore().Today(account.id, call.backend.Store().Now(account.id))) {
        list.Add(TodayRecord(call.backend.GameRules(), product));
    }
    return Reply::Document(list);
}

// Goes through Today and not straight to the stored row, so that a command sent just after
// midnight acts on the new day's product. A slot number outside the drawn ones throws.
TodayProduct TodaySlot(CommandCall& call, const Account& account) {
    const int slot = call.Int("SlotIndex");
    for (const TodayProduct& product :
         call.backend.ShopStore().Today(account.id, call.backend.Store().Now(account.id))) {
        if (product.slotIndex == slot) return product;
    }
    throw NoRecord("a slot of today's products that is not there");
}

// Opening only sets the flag: it costs nothing, gives nothing and may be repeated. A purchase does
// not depend on it.
Reply OpenTodayProductData(CommandCall& call) {
    const Account account = call.Subject();
    call.Text("QuestNo");
    TodayProduct product = TodaySlot(call, account);
    product.isOpen = true;
    call.backend.ShopStore().SaveToday(account.id, product);
    return Reply::Word("SUCCEED");
}

/// Cards of the tables with their class, as a reward gives them.
Loot::Cards CardsOf(const Rules& rules, const std::string& cardNo, int count) {
    const CardRule* card = rules.FindCard(cardNo);
    if (!card) throw NoRecord("a card that the tables do not have");
    return {cardNo, card->cardClass, count};
}

/// Opens a box of the shop into the account: the opening record, with the box's number for its picture.
Json OpenBox(CommandCall& call, Account& account, std::string_view boxNo) {
    const BoxRule* box = call.backend.GameRules().FindBox(boxNo);
    if (!box) throw NoRecord("a box that the tables do not have");
    Random random;
    // The roll is given the cards and emoticons that the account has before this loot, so it must
    // come before Grant. Its Random takes no seed from the day or the account, unlike the daily
    // draw.
    const Loot loot = RollLoot(*box, call.backend.GameRules(), call.backend.Store().Inventory(account.id),
                               call.backend.Store().OwnedEmoticons(account.id), random);
    call.backend.TrophyStore().Grant(account, loot);
    Json opening = LootRecord(loot);
    opening.Set("slotTrophyItemNo", std::string(boxNo));
    return opening;
}

// Contents go out as text whatever they are: a text is taken as it stands, so a count of 50 is
// "50" without further quotes, and an object or array is written out as JSON inside the string.
Json RewardRecord(int type, const Json& contents) {
    return {{"type", type}, {"contents", contents.IsText() ? contents.ToText() : contents.Write()}};
}

// Takes the price, gives the product by its type and then marks the slot as bought. A second
// request for the slot on the same day stops at the bought check; the next day's draw starts with
// the flags cleared.
Reply BuyTodayProduct(CommandCall& call) {
    Account account = call.Subject();
    TodayProduct product = TodaySlot(call, account);
    if (product.isBought) return Reply::Word("ERR_ALREADY_BOUGHT");
    const Rules& rules = call.backend.GameRules();
    const SourceRow& row = TodayRow(rules, product.key);
    // A free product has price 0, so the balance check below passes at a balance of 0 and the
    // subtraction takes nothing.
    const int price = IsFree(product) ? 0 : Column(row, "Price");
    const bool paidInGems = MoneyType(row) == 1;
    // magicInk is the gold balance and cash the gems. The refusal comes before the account is
    // touched.
    if (paidInGems ? account.cash < price : account.magicInk < price) {
        return Reply::Word(paidInGems ? "ERR_LACK_CASH" : "ERR_LACK_GOLD");
    }
    (paidInGems ? account.cash : account.magicInk) -= price;
    // The payment is in the store before Grant and OpenBox work on the account. Gold or gems that
    // the product adds to the balance are stored by the second Save below.
    call.backend.Store().Save(account);

    const int type = TodayType(row);
    const int count = Column(row, "Count");
    Json reward;
    // Pieces and cards share this branch, split at kTodayLastPiece: type 3 gives pieces with a
    // "pieceCount", type 4 whole cards with a "cardCount".
    if (type <= kTodayLastCard) {
        const bool isPieces = type <= kTodayLastPiece;
        Loot loot;
        (isPieces ? loot.pieces : loot.cards).push_back(CardsOf(rules, row.At("Content"), count));
        call.backend.TrophyStore().Grant(account, loot);
        reward = RewardRecord(isPieces ? kRewardGetPiece : kRewardGetCard,
                              CardRecords(isPieces ? loot.pieces : loot.cards, isPieces ? "pieceCount" : "cardCount"));
    } else if (type >= kTodaySmallBox && type <= kTodayLargeBox) {
        reward = RewardRecord(kRewardBox, OpenBox(call, account, row.At("Content")));
    } else if (type == kTodayGold) {
        AddWithin(account.magicInk, count);
        // The record names the count from the table, not the change in the balance after
        // AddWithin.
        reward = RewardRecord(kRewardGameMoney, std::to_string(count));
    } else if (type == kTodayCash) {
        AddWithin(account.cash, count);
        reward = RewardRecord(kRewardCash, std::to_string(count));
    } else {
        // Every emoticon is owned from the start here, so none is sold.
        throw NoRecord("a product that this backend does not sell");
    }
    call.backend.Store().Save(account);
    // A product can be bought without being opened first, so both flags are set here.
    product.isOpen = true;
    product.isBought = true;
    call.backend.ShopStore().SaveToday(account.id, product);
    return Reply::Document({{"rewardData", reward}, {"updatedObject", UpdatedObjectRecord(call.backend, account)}});
}

// Gold is paid for in gems: with 120 gems and a price of 100, 20 remain and magicInk grows by
// Amount. The answer carries both balances as they stand afterwards.
Reply BuyGold(CommandCall& call) {
    Account account = call.Subject();
    const SourceRow* product = call.backend.GameRules().Table("goldProducts").rows.Find(call.Text("ItemNo"));
    if (!product) throw NoRecord("a gold product that the tables do not have");
    if (account.cash < Column(*product, "Price")) return Reply::Word("ERR_LACK_CASH");
    account.cash -= Column(*product, "Price");
    AddWithin(account.magicInk, Column(*product, "Amount"));
    call.backend.Store().Save(account);
    return Reply::Document({{"Gold", account.magicInk}, {"Cash", account.cash}});
}

Reply BuyBox(CommandCall& call) {
    Account account = call.Subject();
    const std::string itemNo = call.Text("ItemNo");
    const BoxRule* box = call.backend.GameRules().FindBox(itemNo);
    // Only what the box panel lists is sold: a trophy, which has a price as well, is won and opened in its slot.
    if (!box || !box->isInBoxShop || box->price <= 0) throw NoRecord("a box that the shop does not sell");
    if (account.cash < box->price) return Reply::Word("ERR_LACK_CASH");
    account.cash -= box->price;
    call.backend.Store().Save(account);
    // The box is opened before the answer is put together, so that the updated object is read
    // after the loot was granted.
    const Json opening = OpenBox(call, account, itemNo);
    return Reply::Document(
        {{"openBoxResponse", opening}, {"updatedObject", UpdatedObjectRecord(call.backend, account)}});
}

// --- The limited packages.

const SourceRow& PackageRow(const Rules& rules, std::string_view itemNo) {
    const SourceRow* row = rules.Table("limitedPackages").rows.Find(itemNo);
    if (!row) throw NoRecord("a package that the tables do not have");
    return *row;
}

/// What the package lists; a box as REWARD_BOX with its number.
Json PackageRewards(const SourceRow& row) {
    // This only describes the package; GrantPackage gives it. Both leave out gold or gems of 0 and
    // an empty Box, so a new kind of content has to be added to both.
    Json rewards = Json::Array();
    if (Column(row, "Gold") > 0) rewards.Add(RewardRecord(kRewardGameMoney, row.At("Gold")));
    if (Column(row, "Gems") > 0) rewards.Add(RewardRecord(kRewardCash, row.At("Gems")));
    if (!row.At("Box").empty()) {
        rewards.Add(RewardRecord(kRewardRewardBox, Json{{"boxID", row.At("Box")}, {"boxCount", 1}}));
    }
    return rewards;
}

// Price goes out as the table's text here, while the gold and gem lists send it as a number.
Json PackageRecord(const Rules& rules, const PackageOffer& offer) {
    const SourceRow& row = PackageRow(rules, offer.itemNo);
    return {{"ItemNo", offer.itemNo},         {"guid", offer.guid},
            {"Price", row.At("Price")},       {"ExpiredDate", offer.expires},
            {"Rewards", PackageRewards(row)}, {"Discount", Column(row, "Discount")}};
}

Reply LimitedPackageData(CommandCall& call) {
    const Account account = call.Subject();
    // Asking can change what is stored: an offer that ended is replaced by the next package with a
    // new guid. Nothing comes back once every package is bought or when the table is empty.
    const auto offer = call.backend.ShopStore().Offer(account.id, call.backend.Store().Now(account.id));
    if (!offer) return Reply::Word("ERR_NO_PACKAGE");
    return Reply::Document(PackageRecord(call.backend.GameRules(), *offer));
}

Reply InsertLimitedPackage(CommandCall& call) {
    const Account account = call.Subject();
    const std::string itemNo = call.Text("itemNo");
    PackageRow(call.backend.GameRules(), itemNo);
    const DateTime now = call.backend.Store().Now(account.id);
    call.backend.ShopStore().PutOnOffer(account.id, itemNo, now);
    // Offer can be dereferenced because PutOnOffer has just stored this package without a bought
    // mark. Both calls take the same now, so the new offer is still running when it is read.
    return Reply::Document(PackageRecord(call.backend.GameRules(), *call.backend.ShopStore().Offer(account.id, now)));
}

/// What a package gives as it is confirmed: its gold and gems, and its box opened.
Json GrantPackage(CommandCall& call, Account& account, std::string_view itemNo) {
    const SourceRow& row = PackageRow(call.backend.GameRules(), itemNo);
    Json rewards = Json::Array();
    if (Column(row, "Gold") > 0) {
        AddWithin(account.magicInk, Column(row, "Gold"));
        rewards.Add(RewardRecord(kRewardGameMoney, row.At("Gold")));
    }
    if (Column(row, "Gems") > 0) {
        AddWithin(account.cash, Column(row, "Gems"));
        rewards.Add(RewardRecord(kRewardCash, row.At("Gems")));
    }
    // Gold and gems are stored before the box is opened, since OpenBox works on the store's
    // records of the account. Callers do not save the account again.
    call.backend.Store().Save(account);
    if (!row.At("Box").empty()) rewards.Add(RewardRecord(kRewardBox, OpenBox(call, account, row.At("Box"))));
    return rewards;
}

// --- The store's purchases.

/// The purchase that a report names, if the store issued its transaction for that product, and a new one when it was
/// not reported before. A report of another player's transaction is refused.
std::variant<StorePurchase, std::string_view> Reported(CommandCall& call, const Account& account,
                                                       const std::string& storeId) {
    const std::string transactionId = call.Text("TransactionID");
    call.Text("isoCode");
    call.request["rp"].As<double>();
    // The transaction must have been issued for this very product, so one bought for a cheap pack
    // cannot be reported for a dearer one. For a package the id is the one from PackageStoreId.
    if (!Store::IsIssuedTransaction(transactionId, storeId)) {
        Log::Warning("A purchase report names a transaction that the store did not issue");
        return "ERR_MISMATCH_KEY";
    }
    if (auto known = call.backend.ShopStore().Purchase(transactionId)) {
        // Another account's transaction gets the same word as one that was not issued, so the
        // answer does not tell that it exists.
        if (known->accountId != account.id) return "ERR_MISMATCH_KEY";
        return *known;
    }
    // The answer stays empty in a new purchase. Callers go by that: a text there means that the
    // transaction was reported before and its answer is to be repeated.
    return StorePurchase{.transactionId = transactionId,
                         .accountId = account.id,
                         .itemNo = storeId,
                         .reported = call.backend.Store().Now(account.id)};
}

bool IsKorea(CommandCall& call) {
    return call.Text("Region") == "KR";
}

// Records the purchase but adds no gems; ConfirmCash does that, by the guid given here. Until then
// the row stays ungranted.
Reply BuyCash(CommandCall& call) {
    const Account account = call.Subject();
    const std::string itemNo = call.Text("ItemNo");
    if (!call.backend.GameRules().Table("cashProducts").rows.Find(itemNo)) throw NoRecord("a gem pack");
    auto reported = Reported(call, account, itemNo);
    if (const auto* word = std::get_if<std::string_view>(&reported)) return Reply::Word(*word);
    StorePurchase purchase = std::get<StorePurchase>(reported);
    // A repeated report gets the stored answer in its first form, by the stored inInbox and not by
    // the Region of this request: "SUCCEED" as a word, a guid as a value. A new guid here would
    // cut off the one already handed out.
    if (!purchase.answer.empty())
        return purchase.inInbox ? Reply::Word(purchase.answer) : Reply::Value(purchase.answer);
    purchase.guid = NewGuid();
    purchase.inInbox = IsKorea(call);
    // In Korea the gems wait in the inbox; elsewhere the answer is the guid that confirms them.
    purchase.answer = purchase.inInbox ? "SUCCEED" : purchase.guid;
    call.backend.ShopStore().Save(purchase);
    return purchase.inInbox ? Reply::Word(purchase.answer) : Reply::Value(purchase.answer);
}

Reply ConfirmCash(CommandCall& call) {
    Account account = call.Subject();
    auto purchase = call.backend.ShopStore().PurchaseOf(account.id, call.Text("guid"));
    // Null has two causes, no purchase and a product that the table lacks, so the purchase is
    // tested on its own first.
    const SourceRow* gems =
        purchase ? call.backend.GameRules().Table("cashProducts").rows.Find(purchase->itemNo) : nullptr;
    if (!purchase) {
        // Gems that a developer's notice brought to the inbox.
        const auto notice = TakeNotice(call, account, {kShopCashNotice});
        if (!notice) return Reply::Word("ERR_MISMATCH_KEY");
        // The account is replaced by the one that GrantNoticeReward returns, so that the answer
        // shows the balance with the reward in it.
        account = GrantNoticeReward(call, account, notice->first, notice->second);
        return Reply::Document({{"Cash", account.cash}});
    }
    // This is also where the guid of a package ends up, as its item number is not a gem pack. The
    // purchase stays ungranted and can still be confirmed by ConfirmLimitedPackage.
    if (!gems) return Reply::Word("ERR_MISMATCH_KEY");
    AddWithin(account.cash, Column(*gems, "Amount"));
    call.backend.Store().Save(account);
    // The balance and this flag belong in one transaction. Without the flag PurchaseOf would find
    // the guid again and the gems would be added a second time.
    purchase->granted = true;
    call.backend.ShopStore().Save(*purchase);
    return Reply::Document({{"Cash", account.cash}});
}

/// The store id of a package's item number: "LP" numbers are sold as "lp".
std::string PackageStoreId(std::string itemNo) {
    // Only the two leading letters change: "LP_A7" would become "lp_A7". Other numbers pass
    // through as they are.
    if (itemNo.starts_with("LP")) itemNo.replace(0, 2, "lp");
    return itemNo;
}

Reply BuyLimitedPackage(CommandCall& call) {
    const Account account = call.Subject();
    const std::string guid = call.Text("guid");
    Shop& shop = call.backend.ShopStore();
    const auto offer = shop.OfferOf(account.id, guid);
    if (!offer) return Reply::Word("ERR_MISMATCH_KEY");
    auto reported = Reported(call, account, PackageStoreId(offer->itemNo));
    if (const auto* word = std::get_if<std::string_view>(&reported)) return Reply::Word(*word);
    StorePurchase purchase = std::get<StorePurchase>(reported);
    // This must come before the two checks below. The first report marked the package as bought,
    // so a repeat would otherwise get "ERR_ALREADY_BOUGHT" in place of its first answer.
    if (!purchase.answer.empty()) return Reply::Word(purchase.answer);
    if (shop.IsBought(account.id, offer->itemNo)) return Reply::Word("ERR_ALREADY_BOUGHT");
    // The moment of expiry itself is already too late, as it is in Offer. A refusal here or above
    // stores no purchase, so a later report of the transaction is judged afresh.
    if (!(call.backend.Store().Now(account.id) < offer->expires)) return Reply::Word("ERR_EXPIRED");
    // From here on Offer passes over this package and puts the next one up. The purchase keeps the
    // guid and can be confirmed after the offer is gone.
    shop.MarkBought(account.id, offer->itemNo);
    // Reported filled in the store's id, with "lp" in front. The confirmation looks the item up in
    // limitedPackages, so the table's own number has to replace it.
    purchase.itemNo = offer->itemNo;
    purchase.guid = guid;
    purchase.inInbox = IsKorea(call);
    purchase.answer = purchase.inInbox ? "SUCCEED" : "SUCCEED_OPEN";
    shop.Save(purchase);
    return Reply::Word(purchase.answer);
}

Reply ConfirmLimitedPackage(CommandCall& call) {
    Account account = call.Subject();
    auto purchase = call.backend.ShopStore().PurchaseOf(account.id, call.Text("guid"));
    if (!purchase) {
        // A package that a developer's notice brought to the inbox.
        const auto notice = TakeNotice(call, account, {kLimitedPackageNotice});
        if (!notice || !call.backend.GameRules().Table("limitedPackages").rows.Find(notice->second)) {
            return Reply::Word("ERR_MISMATCH_KEY");
        }
        return Reply::Document(GrantPackage(call, account, notice->second));
    }
    // Checked before anything is granted, because GrantPackage would throw on an unknown number.
    // The guid of a gem purchase is refused here too and stays open for ConfirmCash.
    if (!call.backend.GameRules().Table("limitedPackages").rows.Find(purchase->itemNo)) {
        return Reply::Word("ERR_MISMATCH_KEY");
    }
    // The package is granted first and the purchase closed after it, within the caller's
    // transaction. Once closed, its guid is no longer found by PurchaseOf.
    const Json rewards = GrantPackage(call, account, purchase->itemNo);
    purchase->granted = true;
    call.backend.ShopStore().Save(*purchase);
    return Reply::Document(rewards);
}

/// What a developer sees of a player's money, cards and tutorial steps, to compare with what the player's client
/// shows.
Reply PlayerState(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Document({{"MagicInk", account.magicInk},
                            {"Cash", account.cash},
                            {"tutorialFlag", account.tutorialFlag},
                            {"tutorialFlag2", account.tutorialFlag2},
                            {"cardInventory", InventoryRecords(call.backend, account)}});
}

// Each entry ties a request name to who may send it and to its function; two names lead to
// TodayProductData. The two price lists are the same for all accounts and read none. The entries
// with a trailing true spend the account's own gold or gems, while the store's purchases are told
// apart by their transaction ids.
const Commands kCommands = {
    {"Dev/PlayerState", Access::Developer, PlayerState},
    {"RequestCashProductData", Access::AnyPlayer, CashProductData},
    {"RequestGoldProductData", Access::AnyPlayer, GoldProductData},
    {"RequestNextTodayUpdateTime", Access::Self, NextTodayUpdateTime},
    {"RequestTodayProductData_NEW", Access::Self, TodayProductData},
    {"RequestTodayProductData", Access::Self, TodayProductData},
    {"RequestOpenTodayProductData", Access::Self, OpenTodayProductData},
    {"RequestBuyTodayProduct", Access::Self, BuyTodayProduct, true},
    {"RequestBuyGold", Access::Self, BuyGold, true},
    {"RequestBuyBox", Access::Self, BuyBox, true},
    {"RequestLimitedPackageData", Access::Self, LimitedPackageData},
    {"Test_InsertLimitedPackage", Access::Developer, InsertLimitedPackage},
    {"RequestBuyCash", Access::Self, BuyCash},
    {"ConfirmCash", Access::Self, ConfirmCash},
    {"RequestBuyLimitedPackage", Access::Self, BuyLimitedPackage},
    {"ConfirmLimitedPackage", Access::Self, ConfirmLimitedPackage},
};

}  // namespace
}  // namespace duelgate::devserver
