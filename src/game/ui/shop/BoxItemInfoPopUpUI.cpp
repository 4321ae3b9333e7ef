#include "game/ui/shop/BoxItemInfoPopUpUI.h"

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataDic.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/PriceColour.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr std::string_view kGoldLine = "{0} x <color=#FFDC81FF>{1} <color=#FFFFFFFF>~</color> {2}</color>";
constexpr std::string_view kPieceLine = "{0} x <color=#A8FDFE>{1} <color=#FFFFFFFF>~</color> {2}</color>";
constexpr std::string_view kCardLine = "{0} x <color=#FFB13C>{1} <color=#FFFFFFFF>~</color> {2}</color>";
constexpr std::string_view kTierGoldLine = "{0} x <color=#FFDC81FF>{1}</color>";
constexpr std::string_view kTierPieceLine = "{0} x <color=#A8FDFE>{1}</color>";
constexpr std::string_view kTierCardLine = "{0} x <color=#FFB13C>{1}</color>";

/// The price in plain digits, in the short-of-money red while the player's gems do not reach it.
void WritePrice(Ref<Label> label, int price) {
    label->SetText(Format("{0}", price));
    PriceColour::Follow(label, EMoneyType::CASH, price);
}

}  // namespace

REGISTER_COMPONENT(BoxItemInfoPopUpUI);

void BoxItemInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("titleText", titleText);
    fields.Optional("cardText", cardText);
    fields.Optional("pieceText", pieceText);
    fields.Optional("goldText", goldText);
    fields.Optional("fixedItemRtf", fixedItemRtf);
    fields.Optional("fixedItemText", fixedItemText);
    fields.Required("purchaseButton", purchaseButton);
    fields.Optional("purchaseValueText", purchaseValueText);
}

void BoxItemInfoPopUpUI::OnWake() {
    purchaseButton->OnClickEvent.RemoveAll();
    purchaseButton->OnClickEvent.Add(this, &BoxItemInfoPopUpUI::AskToBuy);
}

void BoxItemInfoPopUpUI::SetData(BoxProductShopData data, std::string newBoxName, bool newIsPurchase) {
    selectBoxInfoData = std::move(data);
    boxName = std::move(newBoxName);
    isPurchase = newIsPurchase;
}

void BoxItemInfoPopUpUI::Close() {
    isPurchase = false;
    selectBoxInfoData = {};
    PopUpUI::Close();
}

void BoxItemInfoPopUpUI::UpdateUI() {
    const BoxProductShopData& box = selectBoxInfoData;
    if (goldText) goldText->SetText(Format(kGoldLine, UIText("00096"), box.minGold, box.maxGold));
    if (pieceText) pieceText->SetText(Format(kPieceLine, UIText("00397"), box.minPiece, box.maxPiece));
    if (cardText) {
        const int fixed = box.fixNormalCard + box.fixRareCard + box.fixHeroCard + box.fixLegendCard;
        cardText->SetText(Format(kCardLine, UIText("00207"), box.minCard + fixed, box.maxCard + fixed));
    }

    const auto lobbyData = LobbyDataManager::Instance();
    const std::optional<ECardClass> fixedClass =
        lobbyData ? lobbyData->boxProductInfo.IsHaveFixedCard(box.ItemNo) : BoxProductInfo::FindCardClass(box);
    if (fixedItemRtf) fixedItemRtf->SetActive(fixedClass.has_value());
    if (fixedItemText) fixedItemText->SetText(fixedClass ? GlobalGameData::GetFixedItemText(box, *fixedClass) : "");

    if (titleText) titleText->SetText(boxName);
    if (purchaseValueText) WritePrice(purchaseValueText, box.Price);
    purchaseButton->GetObject()->SetActive(isPurchase);
}

void BoxItemInfoPopUpUI::RewardTableUpdate(const std::string& boxID, int score) {
    const auto lobbyData = LobbyDataManager::Instance();
    const std::shared_ptr<const XmlDataDic> table = lobbyData ? lobbyData->TrophyDataDic() : nullptr;
    if (!table) return;
    const std::string key = Format("{0}_{1}", boxID, static_cast<int>(GlobalGameData::GetRankName(score)));
    const auto cell = [&](std::string_view column) { return table->FindData("TrophyID", key, column); };
    if (goldText) goldText->SetText(Format(kTierGoldLine, UIText("00096"), cell("Inc_Gold")));
    if (pieceText) pieceText->SetText(Format(kTierPieceLine, UIText("00397"), cell("Inc_Piece")));
    if (cardText) cardText->SetText(Format(kTierCardLine, UIText("00207"), cell("Inc_Card")));
    if (titleText) titleText->SetText(boxName);
}

void BoxItemInfoPopUpUI::AskToBuy() {
    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby || !lobby->MsgPopUp()) return;
    const Ref<MessagePopUpUI> question = lobby->MsgPopUp();
    question->SetLabels(UIText("00020"), UIText("00411"));
    question->SetActions(WhileAlive(this, &BoxItemInfoPopUpUI::RequestBuyBox));
    question->Open();
}

void BoxItemInfoPopUpUI::RequestBuyBox() {
    if (NetworkManager::IsRequesting()) {
        Log::Warning("NetworkManager is Requesting..");
        return;
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        hub->AddObjForRequestProcessing(std::string(kName), Ref<BoxItemInfoPopUpUI>(this));
        hub->CommonRequester()->RequestBuyBox(UserInfo::Instance().Id, selectBoxInfoData.ItemNo);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Close();
        if (isConfirmed) {
            if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>(); lobby && lobby->RewardUI())
                lobby->RewardUI()->Open();
            if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
                if (const auto shop = lobby->ShopPageInfo().manager().As<UIManager_Shop>()) shop->UpdateUI();
            }
            isConfirmed = false;
        }
        Close();
    }));
    hub->InvokeNA();
}

}  // namespace duelgate
