/*
 * Reports shop visits, the day's products and purchases. Visits are numbered by a counter per
 * account and local day that is kept here, while the number of daily products bought is only read,
 * by server day. Purchases look their code up in one of two fixed tables, which give both the
 * number in the event name and the price reported as revenue. A code outside the tables leaves a
 * warning and reports nothing.
 */
#include <array>

#include "game/app/EventTrackingHelper.h"
#include "game/app/EventTrackingSinks.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Clock.h"

namespace duelgate {

using namespace tracking;

namespace {

// One row of a price table: the code to look up, the price in won, and the number that ends the
// event name.
struct Product {
    std::string_view code;
    int won;
    int eventNo;
};

// The price reported is the one written here, not one taken from the purchase, so a row must
// follow any change of price.
constexpr std::array<Product, 6> kGemPacks = {{
    {"g0001", 1200, 1},
    {"g0002", 5900, 2},
    {"g0003", 12000, 3},
    {"g0004", 25000, 4},
    {"g0005", 65000, 5},
    {"g0006", 119000, 6},
}};

// Event numbers 1 to 74 occur once each and follow neither the row nor the code: "cash1039" is 10
// and "lp035" is 73. Look for a free number before adding a row, and raise the array size with it.
// A size larger than the list would compile and leave rows with an empty code.
constexpr std::array<Product, 74> kPackages = {{
    {"lp001", 1200, 1},      {"cash1025", 2500, 26},  {"lp017", 1200, 62},     {"cash1001", 4900, 2},
    {"cash1026", 3900, 27},  {"lp018", 5900, 63},     {"cash1002", 1200, 3},   {"cash1027", 4900, 28},
    {"lp037", 11000, 64},    {"cash1003", 3900, 4},   {"cash1028", 5900, 29},  {"lp020", 22000, 65},
    {"cash1004", 5900, 5},   {"cash1029", 5900, 30},  {"lp021", 65000, 66},    {"cash1005", 5900, 6},
    {"cash1030", 2500, 31},  {"lp022", 119000, 67},   {"cash1006", 35000, 7},  {"cash1031", 11000, 32},
    {"lp023", 17000, 46},    {"cash1007", 2500, 8},   {"cash1032", 33000, 33}, {"lp024", 33000, 47},
    {"cash1008", 11000, 9},  {"cash1033", 50000, 34}, {"lp025", 48000, 48},    {"cash1039", 33000, 10},
    {"cash1034", 55000, 35}, {"lp026", 19000, 49},    {"cash1010", 50000, 11}, {"lp002", 4900, 36},
    {"lp027", 35000, 50},    {"cash1011", 55000, 12}, {"lp003", 11000, 37},    {"lp028", 55000, 51},
    {"cash1012", 4900, 13},  {"lp004", 27000, 38},    {"lp029", 2500, 52},     {"cash1013", 11000, 14},
    {"lp005", 55000, 39},    {"cash1035", 5900, 53},  {"cash1014", 33000, 15}, {"lp006", 115000, 40},
    {"cash1036", 11000, 54}, {"cash1015", 50000, 16}, {"lp007", 1200, 41},     {"cash1037", 15000, 55},
    {"cash1016", 55000, 17}, {"lp008", 11000, 42},    {"lp030", 33000, 56},    {"cash1017", 5900, 18},
    {"lp009", 3900, 43},     {"cash1038", 1100, 68},  {"cash1018", 11000, 19}, {"lp010", 2500, 57},
    {"lp031", 7500, 69},     {"cash1019", 33000, 20}, {"lp011", 4900, 58},     {"lp032", 12000, 70},
    {"cash1020", 50000, 21}, {"lp012", 9900, 59},     {"lp033", 23000, 71},    {"cash1021", 7500, 22},
    {"lp013", 22000, 60},    {"lp034", 33000, 72},    {"cash1022", 11000, 23}, {"lp014", 44000, 61},
    {"lp035", 48000, 73},    {"cash1023", 33000, 24}, {"lp015", 5900, 44},     {"lp036", 12000, 74},
    {"cash1024", 50000, 25}, {"lp016", 9900, 45},
}};

// Takes the table by reference because the answer points into it; a copy would be gone on return.
// Both tables last as long as the program, so the pointer stays valid. Null when no row has the
// code.
template <size_t N>
const Product* FindProduct(const std::array<Product, N>& table, std::string_view code) {
    for (const Product& product : table) {
        if (product.code == code) return &product;
    }
    return nullptr;
}

// Reports a single unit, so amount and unit price are the same number. The fields must stay in the
// order in which the struct declares them, as designated initializers require.
void RecordRevenue(const Product& product, std::string_view transactionID, std::string_view category) {
    Analytics::LogAttributionRevenue({.currency = "KRW",
                                      .amount = static_cast<double>(product.won),
                                      .transactionId = transactionID,
                                      .productCode = product.code,
                                      .category = category,
                                      .quantity = 1,
                                      .unitPrice = static_cast<double>(product.won)});
}

/// The date without separators or leading zeros, as the day's shop keys carry it.
std::string DayPart(const DateTime& date) {
    // The 7th of March 2031 gives "203137".
    return Format("{0}{1}{2}", date.Year(), date.Month(), date.Day());
}

}  // namespace

// Attribution gets the same event at each opening; analytics gets a numbered one. The number
// starts again with each local day, because the day is part of the key.
void EventTrackingHelper::OpenShopPageTracking() {
    if (!IsCanRecordable()) return;
    const std::string& id = UserInfo::Instance().Id;
    const std::string day = DayPart(Clock::LocalNow());
    const std::string countKey = Format("{0}_{1}_shop_open", id, day);
    const int count = Preferences::GetInt(countKey);

    S("shop_open");
    static constexpr std::array<std::string_view, 10> kOpenings = {
        "shop_open",     "shop_open_2nd", "shop_open_3rd", "shop_open_4th", "shop_open_5th",
        "shop_open_6th", "shop_open_7th", "shop_open_8th", "shop_open_9th", "shop_open_10th",
    };
    // The count is that of earlier openings today: 0 sends "shop_open" and 9 sends
    // "shop_open_10th".
    if (count >= 0 && count < std::ssize(kOpenings)) {
        A(kOpenings[static_cast<size_t>(count)]);
    } else if (count >= std::ssize(kOpenings)) {
        // From the eleventh opening on, one "shop_open_10plus" goes out per day, held back
        // afterwards by this second key.
        const std::string openedKey = Format("{0}_{1}_aleadyOpen", id, day);
        if (Preferences::GetInt(openedKey) == 0) {
            A("shop_open_10plus");
            Preferences::SetInt(openedKey, 1);
        }
    } else {
        Log::Warning("Undefined count = {0}", count + 1);
    }
    // Runs on every path, also after the warning, and the save covers the mark above as well.
    Preferences::SetInt(countKey, count + 1);
    Preferences::Save();
}

void EventTrackingHelper::CloseShopPageTracking() {
    if (!IsCanRecordable()) return;
    S("shop_close");
    A("shop_close");
}

void EventTrackingHelper::BuyGoldTracking() {
    if (!IsCanRecordable()) return;
    A("buy_gold");
}

// The box's size word is itself the event name for both services. An unknown box sends nothing.
void EventTrackingHelper::BuyChestsTracking(std::string_view boxID) {
    if (!IsCanRecordable()) {
        Log::Info("Out");
        return;
    }
    std::string_view name;
    if (boxID == "BOX_001") name = "small";
    if (boxID == "BOX_002") name = "midium";
    if (boxID == "BOX_003") name = "large";
    if (name.empty()) return;
    A(name);
    S(name);
}

void EventTrackingHelper::ActiveTodayProductTracking(int slotIdx) {
    if (!IsCanRecordable()) return;
    A(Format("today_present_Slot{0}", slotIdx));
}

void EventTrackingHelper::ActiveAllTodayProductTracking() {
    if (!IsCanRecordable()) return;
    A("today_present_release");
    S("today_present_release");
}

// The services get different names: slot 2 sends "today_present_buy2slot" to analytics and
// "today_present_2" to attribution.
void EventTrackingHelper::BuyTodayProductTracking(int slotIdx) {
    if (!IsCanRecordable()) return;
    A(Format("today_present_buy{0}slot", slotIdx));
    S(Format("today_present_{0}", slotIdx));
}

// Reads how many daily products the account has bought and sends the matching ordinal. The counter
// is not raised here, and its day is the server's UTC day, not the device's local day that the
// shop openings use.
void EventTrackingHelper::AccrueBuyTodayProductTracking() {
    if (!IsCanRecordable()) return;
    const DateTime serverDay = TimeManager::nowUTC();
    const int count = Preferences::GetInt(
        Format("{0}_{1}{2}{3}", UserInfo::Instance().Id, serverDay.Year(), serverDay.Month(), serverDay.Day()));
    static constexpr std::array<std::string_view, 8> kOrdinals = {"1st", "2nd", "3rd", "4th",
                                                                  "5th", "6th", "7th", "8th"};
    // A count of 0 reads as the first purchase and 7 as the eighth, so the counter must not yet
    // include the purchase being reported. Higher counts send nothing.
    if (count >= 0 && count < std::ssize(kOrdinals)) A(Format("today_present_buy_{0}", kOrdinals[size_t(count)]));
}

// Code "g0003" sends "buy_gem3" and a revenue of 12000 won. No transaction is remembered here, so
// call it once per purchase.
void EventTrackingHelper::BuyCashTracking(std::string_view gemCode, std::string_view transactionID) {
    if (!IsCanRecordable()) return;
    const Product* product = FindProduct(kGemPacks, gemCode);
    if (!product) {
        Log::Warning("[Error] not extant product{0}", gemCode);
        return;
    }
    A(Format("buy_gem{0}", product->eventNo));
    RecordRevenue(*product, transactionID, "In-App 다이아 충전");
}

// Works as BuyCashTracking does, on the package table: "lp020" reports 22000 won and sends
// "buy_package65".
void EventTrackingHelper::BuyPackageTracking(std::string_view packageCode, std::string_view transactionID) {
    if (!IsCanRecordable()) return;
    const Product* product = FindProduct(kPackages, packageCode);
    if (!product) {
        Log::Warning("[Error] Not find package product id = {0}", packageCode);
        return;
    }
    RecordRevenue(*product, transactionID, "패키지 구매");
    A(Format("buy_package{0}", product->eventNo));
}

}  // namespace duelgate
