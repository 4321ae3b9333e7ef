#pragma once

#include <string>
#include <vector>

#include "game/ui/shop/BoxProductShopData.h"
#include "game/ui/shop/UIManager_Shop.h"

namespace duelgate {

class Label;
class ShopUI_BoxPanel;

/// The name of a box or trophy in the current language, from the trophy text table; empty for an unknown id.
std::string ShopBoxName(std::string_view itemNo);

/// The name of a store product in the current language: a gem or gold product's from the shop text table, a limited
/// package's (by its item number or its store id) from the texts; the id itself for one that has neither.
std::string ShopProductName(std::string_view productId);

/// A box of the shop: its name and gem price. A tap opens what it may hold, with the purchase button.
class ShopUI_BoxItem : public UIBase, public PointerDownHandler, public PointerClickHandler, public DragHandler {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<ShopUI_BoxPanel> target, BoxProductShopData newData);
    void UpdateUI();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    const BoxProductShopData& Data() const { return data; }
    const std::string& BoxName() const { return boxName; }

private:
    Ref<Label> valueText;
    Ref<Label> nameText;
    std::string boxName;
    bool isScroll = false;
    Ref<ShopUI_BoxPanel> targetUI;
    BoxProductShopData data;
};

/// The shop's three boxes, "BOX_001" to "BOX_003".
class ShopUI_BoxPanel : public ShopItemPannelUI {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Initialize() override;
    void UpdateUI();

private:
    std::vector<Ref<ShopUI_BoxItem>> boxItems;
};

}  // namespace duelgate
