/*
 * Looks up products by item number in two separate lists, boxes and trophies, and tells which
 * class of card a product guarantees. Lookups return copies, which outlast a `Release` or a new
 * list.
 */
#include "game/lobby/data/BoxProductInfo.h"

#include "platform/collections/Lists.h"

namespace duelgate {
namespace {

BoxProductShopData ProductIn(const BoxProductInfo::Products& products, std::string_view itemNo) {
    return Lists::FindOr(products, [&](const BoxProductShopData& product) { return product.ItemNo == itemNo; });
}

}  // namespace

BoxProductShopData BoxProductInfo::GetBoxProductInfo(std::string_view itemNo) const {
    return ProductIn(boxProductInfoDatas, itemNo);
}

BoxProductShopData BoxProductInfo::GetTrophyProductInfo(std::string_view itemNo) const {
    return ProductIn(trophyProductInfoDatas, itemNo);
}

std::optional<ECardClass> BoxProductInfo::IsHaveFixedCard(std::string_view itemNo) const {
    const BoxProductShopData box = GetBoxProductInfo(itemNo);
    // A number that is in both lists is answered from the boxes, even if that box guarantees
    // nothing.
    return FindCardClass(box.ItemNo.empty() ? GetTrophyProductInfo(itemNo) : box);
}

std::optional<ECardClass> BoxProductInfo::FindCardClass(const BoxProductShopData& product) {
    // The order decides: one fixed rare card and one fixed legend card give Rare.
    if (product.fixNormalCard > 0) return ECardClass::ECardClass_Normal;
    if (product.fixRareCard > 0) return ECardClass::ECardClass_Rare;
    if (product.fixHeroCard > 0) return ECardClass::ECardClass_Hero;
    if (product.fixLegendCard > 0) return ECardClass::ECardClass_Legend;
    return std::nullopt;
}

}  // namespace duelgate
