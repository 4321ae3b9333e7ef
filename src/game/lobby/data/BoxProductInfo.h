#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/core/ECardClass.h"
#include "game/ui/shop/BoxProductShopData.h"

namespace duelgate {

/// What the shop's boxes and the trophies hold.
class BoxProductInfo {
public:
    using Products = std::vector<BoxProductShopData>;

    void SetBoxProductInfo(Products boxes) { boxProductInfoDatas = std::move(boxes); }
    void SetTrophyProductInfo(Products trophies) { trophyProductInfoDatas = std::move(trophies); }
    const Products& BoxProductInfoDatas() const { return boxProductInfoDatas; }
    const Products& TrophyProductInfoDatas() const { return trophyProductInfoDatas; }

    // An unknown item gives a record with an empty `ItemNo`.
    BoxProductShopData GetBoxProductInfo(std::string_view itemNo) const;
    BoxProductShopData GetTrophyProductInfo(std::string_view itemNo) const;

    /// `FindCardClass` of the box with that number, or else of the trophy.
    std::optional<ECardClass> IsHaveFixedCard(std::string_view itemNo) const;

    /// The lowest class of which a card is guaranteed, if there is one.
    static std::optional<ECardClass> FindCardClass(const BoxProductShopData& product);

    /// The trophies stay.
    void Release() { boxProductInfoDatas.clear(); }

private:
    Products trophyProductInfoDatas;
    Products boxProductInfoDatas;
};

}  // namespace duelgate
