#pragma once

#include <string>
#include <vector>

#include "game/ui/shop/CashProductData.h"
#include "game/ui/shop/ETodayProductType.h"
#include "platform/text/Json.h"

namespace duelgate {

class XmlDataDic;

/// An amount of gold bought with gems.
struct GoldProductData {
    std::string ItemNo;
    int Price = 0;  ///< Gems.
    int Amount = 0;

    void Map(JsonFields& fields) {
        fields("ItemNo", ItemNo);
        fields("Price", Price);
        fields("Amount", Amount);
    }
};

/// A gold product as its view shows it. The local price stays empty: gold has none.
struct GoldProductItemData : GoldProductData {
    std::string localPrice;

    void SetData(const GoldProductData& data) {
        ItemNo = data.ItemNo;
        Amount = data.Amount;
        Price = data.Price;
    }
};

/// A gem pack as its view shows it, with the store's price of the pack in the owner's currency.
struct CashProductItemData : CashProductData {
    std::string localPrice;
};

/// A box of the shop as the older box list has it.
struct BoxProductData {
    std::string ItemNo;
    int Price = 0;

    void Map(JsonFields& fields) {
        fields("ItemNo", ItemNo);
        fields("Price", Price);
    }
};

/// One slot of today's products.
struct TodayProductData {
    int SlotIndex = 0;
    std::string Content;  ///< The card of a piece or card product, the box, or the emoticon.
    ETodayProductType ProductType{};
    int Count = 0;
    EMoneyType MoneyType{};
    int Price = 0;
    bool IsBought = false;
    std::string QuestNo;  ///< Sent back when the slot is revealed.
    int Discount = 0;     ///< Percent.
    int IsOpen = 0;       ///< 1 once revealed.

    void Map(JsonFields& fields) {
        fields("SlotIndex", SlotIndex);
        fields("Content", Content);
        fields("ProductType", ProductType);
        fields("Count", Count);
        fields("MoneyType", MoneyType);
        fields("Price", Price);
        fields("IsBought", IsBought);
        fields("QuestNo", QuestNo);
        fields("Discount", Discount);
        fields("IsOpen", IsOpen);
    }
};

// Records of the shop's products that no list fills yet.

struct InkpotProductData {
    std::string ItemNo;
    int CostInk = 0;
    float CostCash = 0;
    int CardCount = 0;
};

struct PurchaseData {};

struct GameMoneyProductData {
    std::string ItemNo;
    int GameMoney = 0;
    float Price = 0;
};

/// A gem product's view record, with its picture, name, reward and effect from the shop's item table.
struct GameMoneyProductItemData : GameMoneyProductData {
    std::string itemImage;  ///< The name of a lobby shop sprite.
    std::string itemName;
    std::string itemReward;
    std::string fxKey;

    /// A missing row or column gives empty texts.
    void SetData(const GameMoneyProductData& data, const XmlDataDic* table);
};

struct SingleCardPackData {
    std::vector<std::string> CardList;
    int Price = 0;
    float Normal = 0, Rare = 0, Hero = 0, Legend = 0;  ///< The odds by card class.
};

struct PackageContentData {
    PackageContentData(std::string itemNo, int count) : itemNo(std::move(itemNo)), count(count) {}
    std::string itemNo;
    int count = 0;
};

}  // namespace duelgate
