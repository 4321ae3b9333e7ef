#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/ECardClass.h"
#include "game/lobby/data/CS_Reward.h"
#include "game/ui/shop/ShopShells.h"
#include "platform/text/Json.h"

namespace duelgate {

/// The limited package on offer. It goes by the name `NodeJSRestfulManager::LimitedPackageDataResponse`.
struct LimitedPackageDataResponse {
    /// "LP001" or a cash package's number, which the store client maps to its product.
    std::string ItemNo;
    /// Names this offer to the purchase and its confirmation.
    std::string guid;
    /// Shown as the backend wrote it.
    std::string Price;
    /// "yyyy-MM-ddTHH:mm:ss.fffZ".
    std::string ExpiredDate;
    /// None when the reply has no list: then nothing is stored.
    std::optional<std::vector<CS_Reward::RewardData>> Rewards;
    int Discount = 0;

    void Map(JsonFields& fields) {
        fields("ItemNo", ItemNo);
        fields("guid", guid);
        fields("Price", Price);
        fields("ExpiredDate", ExpiredDate);
        fields("Rewards", Rewards);
        fields("Discount", Discount);
    }
};

// Records of the backend's shop that no command of the client reads.

/// `NodeJSRestfulManager::MapSkinProductDataResponse`.
struct MapSkinProductDataResponse {
    int MapSkinIndex = 0;
    int Price = 0;

    void Map(JsonFields& fields) {
        fields("MapSkinIndex", MapSkinIndex);
        fields("Price", Price);
    }
};

/// `NodeJSRestfulManager::CurrentCardPackData`.
struct CurrentCardPackData {
    std::string itemNo;
    std::vector<OpenCardData> cardData;
    int selectableCount = 0;
    int additionalSelectionCount = 0;
    int additionalSelectionCost = 0;
    int mixedCount = 0;
    int packMixingCost = 0;
};

/// `NodeJSRestfulManager::BuyCapsuleResponse`.
struct BuyCapsuleResponse {
    std::string CardNo;
    ECardClass CardClass{};
    int CardPrice = 0;
    bool isConverted = false;

    void Map(JsonFields& fields) {
        fields("CardNo", CardNo);
        fields("CardClass", CardClass);
        fields("CardPrice", CardPrice);
        fields("isConverted", isConverted);
    }
};

/// `NodeJSRestfulManager::OpenCapsuleResponse2`.
struct OpenCapsuleResponse2 {
    std::string CardNo;
    ECardClass CardClass{};
    int CardPrice = 0;
    bool isConverted = false;
    int Level = 0;
    int GetCardCount = 0;
    int ConvertedCount = 0;
    int CardCount = 0;

    void Map(JsonFields& fields) {
        fields("CardNo", CardNo);
        fields("CardClass", CardClass);
        fields("CardPrice", CardPrice);
        fields("isConverted", isConverted);
        fields("Level", Level);
        fields("GetCardCount", GetCardCount);
        fields("ConvertedCount", ConvertedCount);
        fields("CardCount", CardCount);
    }
};

}  // namespace duelgate
