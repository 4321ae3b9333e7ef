#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/deck/EmoticonInventory.h"
#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIItemCreator.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

class CustomButton;
class CustomScrollItemCreator;
class EmoticonUI;
class Image;
class Label;
class UiRect;

/// A pack of three emoticons for sale: its key, a word, an underscore and its number, and its price in gems.
struct EmoticonPackItemData {
    std::string emoticonPackNo;
    int emoticonPackPrice = 0;
};

/// A pack's cell of the shop: its picture and key; a tap opens the pack's pop-up.
class ShopUI_EmoticonPackItem2 : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(EmoticonPackItemData data) { targetData = std::move(data); }
    void UpdateUI();
    void OnClickItem();

    const std::optional<EmoticonPackItemData>& TargetData() const { return targetData; }

protected:
    void OnWake() override;

private:
    std::optional<EmoticonPackItemData> targetData;
    Ref<Image> packImage;
    Ref<Label> packName;
    Ref<CustomButton> btn;
};

/// A pack's cell of a scroll list, which takes its record from the provider of pack records around it.
class ShopUI_EmoticonPackItem : public CustomScrollItemUIBase {
public:
    void Describe(Fields& fields) override;
    void Listen(const std::string& message) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override { CustomScrollItemUIBase::OnBeginDrag(event); }
    void OnEndDrag(const PointerEvent&) override {}

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    IItemData<std::optional<EmoticonPackItemData>>* parentInterface = nullptr;
    Ref<Image> packImage;
    Ref<Label> packName;
    std::optional<EmoticonPackItemData> targetData;
};

/// A shop panel of emoticon packs; with none it thanks the player instead.
class ShopUI_EmoticonPackPannel : public ShopItemPannelUI,
                                  public IItemData<std::optional<EmoticonPackItemData>>,
                                  public IItemOnClick {
public:
    /// Without a record the panel is this tall; with records the grid and this margin.
    static constexpr int kEmptyHeight = 380;
    static constexpr int kGridMargin = 120;

    void Describe(Fields& fields) override;
    void SetEmoticonItemDatas(const std::vector<EmoticonPackItemData>* datas);
    void Open() override;
    void Initialize() override;
    std::optional<EmoticonPackItemData> GetItemData(int index) override;
    void OnClickToItem(const ItemEventData& data) override;
    void OnPointerDown(const PointerEvent& event) override;
    int ViewportHeight() const { return viewportHeight; }

protected:
    void OnLateFrame() override;

private:
    std::map<int, EmoticonPackItemData> itemDatas;
    int viewportHeight = 0;
    Ref<Object> thankyouMsg;
    Ref<UiRect> pannelRtf;
    Ref<ShopUI_EmoticonPackItem2> newItemTemplate;
    UIItemCreator<ShopUI_EmoticonPackItem2> newItemCreator;
    Ref<UiRect> newContentsRtf;
};

/// The three emoticons of a pack as small cells, the chosen one playing large, the price and the buy button.
class EmoticonPackInfoPopUpUI : public PopUpUI, public IItemData<std::optional<EmoticonInfo>>, public IItemOnClick {
public:
    static constexpr std::string_view kName = "EmoticonPackInfoPopUpUI";

    void Describe(Fields& fields) override;

    /// The emoticons are the pack's first, second and third.
    void SetData(std::string newPackNo, int price);

    /// Stays closed, with a log line, without emoticons.
    void Open() override;
    void Close() override { PopUpUI::Close(); }
    void UpdateUI();
    void UpdatePreview(int idx);

    std::optional<EmoticonInfo> GetItemData(int index) override;
    void OnClickToItem(const ItemEventData& data) override { UpdatePreview(data.itemIndex); }

    void BuyEmoticonPack();
    void BuyEmoticonResult(bool newResult) { result = newResult; }

    std::string emoticonPackNo;
    const OrderedMap<int, EmoticonInfo>& EmoticonInfos() const { return emoticonInfos; }

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    OrderedMap<int, EmoticonInfo> emoticonInfos;
    Ref<Label> packName;
    Ref<Label> packPrice;
    Ref<EmoticonUI> selectedEmoticonUI;
    Ref<CustomScrollItemCreator> itemCreator;
    Ref<CustomButton> buyBtn;
    bool result = false;
};

/// An emoticon's cell in the pack's pop-up; a tap plays it large.
class EmoticonPackInfoPopUp_EmoticonItem : public CustomScrollItemUIBase {
public:
    void Describe(Fields& fields) override;
    void Listen(const std::string& message) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Image> emoticonImg;
    Ref<EmoticonPackInfoPopUpUI> targetPopUp;
};

}  // namespace duelgate
