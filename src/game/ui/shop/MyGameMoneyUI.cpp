/*
 * Writes the user's gold and gems into two labels, places the bar for the open screen, and
 * launches money flights that end at its icons. While enabled it listens on the UI channel;
 * OnEnable fills the labels through the same Listen that later messages use, and OnDisable empties
 * them. Messages ending in Ufx may pulse a label: Write raises a flag, and the next OnFrame undoes
 * the pulse. PlayEffect takes the pending amount from UserInfo and hands it to an effect from a
 * reusable list.
 */
#include "game/ui/shop/MyGameMoneyUI.h"

#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/LobbySceneManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/GameMoneyUIEffect.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr Vec3 kPulseScale{1.1f, 1.1f, 1};
constexpr float kEffectVelocity = 0.1f;

struct GroupPlaces {
    Vec2 cash;
    Vec2 gold;
};

// Gold stands 325 units to the left of cash when side by side, and 95 units below it when stacked.
constexpr GroupPlaces kSideBySide{{-15, 0}, {-340, 0}};
constexpr GroupPlaces kStacked{{-15, 5}, {-15, -90}};

/// The number that an amount text shows, if it shows one.
std::optional<long long> ShownNumber(const std::string& text) {
    // Commas are skipped, so "1,250" reads as 1250. A minus sign or a letter means that the text
    // shows no number, as does an empty text.
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ',')
            return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    return std::stoll(digits);
}

}  // namespace

REGISTER_COMPONENT(MyGameMoneyUI);

std::string MyGameMoneyUI::FormatAmount(long long value) {
    if (value < 1000) return Format("{0}", value);
    std::string digits = Format("{0}", value < 0 ? -value : value);
    std::string grouped;
    // The first group takes the digits left over from groups of three: 1234567 has 7, so first is
    // 1 and commas go before the digits at 1 and 4. With 123456 it is 0, and i > 0 prevents a
    // leading comma.
    const int first = static_cast<int>(digits.size()) % 3;
    for (int i = 0; i < static_cast<int>(digits.size()); ++i) {
        if (i > 0 && (i - first) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

void MyGameMoneyUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    // The required fields are used below without a check; the optional ones are tested before use.
    fields.Required("goldAmount", goldAmount);
    fields.Required("goldIcon", goldIcon);
    fields.Required("cashAmount", cashAmount);
    fields.Required("cashIcon", cashIcon);
    fields.Optional("goldPlusBtn", goldPlusBtn);
    fields.Optional("cashPlusBtn", cashPlusBtn);
    fields.Required("goldRtf", goldRtf);
    fields.Required("cashRtf", cashRtf);
    fields.Optional("pageOpenRtf", pageOpenRtf);
    fields.Optional("homeRtf", homeRtf);
    fields.Optional("safeAreaTrf", safeAreaTrf);
    fields.Action("OpenShopPage", &MyGameMoneyUI::OpenShopPage);
}

void MyGameMoneyUI::OnWake() {
    // Kept so that OnDisable can undo a scale that changed while the bar was shown.
    originScalse = GetObject()->LocalScale();
    cashColor = {0.83f, 0.184f, 0.957f, 1};
    goldColor = {0.91f, 0.72f, 0.19f, 1};
    animator = GetObject()->FindComponent<Animator>();
    rtf = GetObject()->FindComponent<UiRect>();
}

void MyGameMoneyUI::OnEnable() {
    const bool inLobby = LobbySceneManager::isActivated("LobbyMain");
    if (goldPlusBtn) goldPlusBtn->GetObject()->SetActive(inLobby);
    if (cashPlusBtn) cashPlusBtn->GetObject()->SetActive(inLobby);
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    // Changes announced while the bar was disabled did not reach it, so both amounts are read
    // anew.
    Listen("UserGameMoney");
    Listen("UserCash");
}

void MyGameMoneyUI::OnDisable() {
    StopAllRoutines();
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
    // An empty text shows no number, so the first amount written after the next enabling cannot
    // pulse.
    goldAmount->SetText("");
    cashAmount->SetText("");
    GetObject()->SetLocalScale(originScalse);
    for (const auto& effect : uiEffects) {
        effect->Stop();
        effect->Initialize();
    }
}

void MyGameMoneyUI::OnFrame() {
    if (updateGold) {
        goldAmount->GetObject()->SetLocalScale(Vec3(1));
        goldAmount->SetColor(kWhite);
        updateGold = false;
    }
    if (updateCash) {
        cashAmount->GetObject()->SetLocalScale(Vec3(1));
        cashAmount->SetColor(kWhite);
        updateCash = false;
    }
}

void MyGameMoneyUI::Write(Ref<Label> amount, long long value, bool pulseIfChanged, Color pulse, bool& pulseFlag) {
    // The old text must be compared before it is overwritten. Going from "1,200" to 1250 gives the
    // label the pulse colour and 1.1 times its size; writing 1200 again leaves both alone.
    if (pulseIfChanged) {
        const std::optional<long long> shown = ShownNumber(amount->Text());
        if (shown && *shown != value) {
            amount->SetColor(pulse);
            amount->GetObject()->SetLocalScale(kPulseScale);
            pulseFlag = true;
        }
    }
    amount->SetText(FormatAmount(value));
}

void MyGameMoneyUI::Listen(const std::string& message) {
    const UserInfo& user = UserInfo::Instance();
    if (message == "UserGameMoney") return Write(goldAmount, user.GetMagicInk(), false, goldColor, updateGold);
    if (message == "UserCash") return Write(cashAmount, user.GetCash(), false, cashColor, updateCash);
    // These two show UserInfo's before-apply amounts instead of the balances read above, and are
    // the only messages that can pulse.
    if (message == "UserGoldUfx") return Write(goldAmount, user.magicInkBeforeApply(), true, goldColor, updateGold);
    if (message == "UserCashUfx") return Write(cashAmount, user.cashBeforeApply(), true, cashColor, updateCash);
}

void MyGameMoneyUI::UpdateUI() {
    const UserInfo& user = UserInfo::Instance();
    goldAmount->SetText(FormatAmount(user.GetMagicInk()));
    cashAmount->SetText(FormatAmount(user.GetCash()));
}

void MyGameMoneyUI::ChangeRtf(Ref<UiRect> reference) {
    // The reference places are optional: without one the bar stays put and only its two groups
    // move.
    if (!reference || !rtf) return;
    // The anchored position counts from the anchors and the pivot, so it is set last.
    rtf->SetAnchors(reference->AnchorMin(), reference->AnchorMax());
    rtf->SetPivot(reference->Pivot());
    rtf->SetAnchoredPosition(reference->AnchoredPosition());
}

void MyGameMoneyUI::ChangePosToHomeUI() {
    ChangeRtf(homeRtf);
    cashRtf->SetAnchoredPosition(kSideBySide.cash);
    goldRtf->SetAnchoredPosition(kSideBySide.gold);
}

void MyGameMoneyUI::ChangePosToPageUI() {
    ChangeRtf(pageOpenRtf);
    cashRtf->SetAnchoredPosition(kSideBySide.cash);
    goldRtf->SetAnchoredPosition(kSideBySide.gold);
}

void MyGameMoneyUI::ChangePosToShopPageUI() {
    ChangeRtf(pageOpenRtf);
    cashRtf->SetAnchoredPosition(kStacked.cash);
    goldRtf->SetAnchoredPosition(kStacked.gold);
}

void MyGameMoneyUI::ChangeLayerOrder() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby || !safeAreaTrf) return;
    const bool pageOpen = lobby->isOpenedPage();
    const int count = safeAreaTrf->ChildCount();
    for (int i = 0; i < count; ++i) {
        const Ref<Object> child = safeAreaTrf->Child(i);
        if (!child) continue;
        // The bar takes a place after UIManager_Adventure while a page is open, and one before
        // MainLobby_LayeredUI when none is.
        if (pageOpen && child->Name() == "UIManager_Adventure") GetObject()->SetSiblingPlace(i + 1);
        if (!pageOpen && child->Name() == "MainLobby_LayeredUI") GetObject()->SetSiblingPlace(i - 1);
    }
}

void MyGameMoneyUI::OpenShopPage() {
    if (!LobbySceneManager::isActivated("LobbyMain")) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby) return;
    lobby->OpenShopPage();
    // The manager is asked for only after the page has been opened, and the panel is focused only
    // if that manager is the shop's.
    if (const Ref<UIManager_Shop> shop = lobby->ShopPageInfo().manager().As<UIManager_Shop>()) {
        shop->FocusingGameMoneyPanel();
    }
}

void MyGameMoneyUI::Show() {
    if (animator) animator->Trigger("Show");
}

void MyGameMoneyUI::Hide() {
    if (animator) animator->Trigger("Hide");
}

bool MyGameMoneyUI::IsEndShow() const {
    // Tells only that the state is not Show now, so it is also true before the animation begins
    // and without an animator.
    return !animator || animator->StateName() != "Show";
}
bool MyGameMoneyUI::IsEndHide() const {
    return !animator || animator->StateName() != "Hide";
}

GameMoneyUIEffect& MyGameMoneyUI::GetUIEffect() {
    // An idle effect is reused before one is added, so the list grows only when all are playing.
    // Until an effect is playing, a second call returns the same one.
    for (const auto& effect : uiEffects) {
        if (!effect->isPlaying) return *effect;
    }
    return *uiEffects.emplace_back(std::make_unique<GameMoneyUIEffect>());
}

bool MyGameMoneyUI::isEndAllEffect() const {
    return std::none_of(uiEffects.begin(), uiEffects.end(), [](const auto& effect) { return effect->isPlaying; });
}

void MyGameMoneyUI::PlayUpdateEffect(Ref<Object> startPos, Ref<Canvas> canvas, float delayTime, int particleCount) {
    PlayEffect(true, startPos, canvas, delayTime, particleCount);
}

void MyGameMoneyUI::PlayUpdateCashEffect(Ref<Object> startPos, Ref<Canvas> canvas, float delayTime, int particleCount) {
    PlayEffect(false, startPos, canvas, delayTime, particleCount);
}

void MyGameMoneyUI::PlayEffect(bool isGold, Ref<Object> startPos, Ref<Canvas> canvas, float delayTime,
                               int particleCount) {
    UserInfo& user = UserInfo::Instance();
    const int pending = isGold ? user.amountOfChangeMagicInk : user.amountOfChangeCash;
    // Without a start or a canvas there is no flight to deliver the money, so the pending amount
    // is applied at once.
    if (!startPos || !canvas) {
        Log::Error("{0} : {1}, the start position or the canvas cannot be found", "MyGameMoneyUI",
                   isGold ? "PlayUpdateEffect" : "PlayUpdateCashEffect");
        if (isGold) {
            user.ApplyAmountOfChangeMagicInk(pending);
        } else {
            user.ApplyAmountOfChangeCash(pending);
        }
        return;
    }
    // Money flies only for a gain; zero or a loss ends here.
    if (pending < 1) return;
    GameMoneyUIEffect& effect = GetUIEffect();
    effect.moneyType = isGold ? GameMoneyUIEffect::EType::Gold : GameMoneyUIEffect::EType::Cash;
    const Ref<Camera> camera = Camera::Main();
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const float canvasHeight = lobby && lobby->Rtf() ? lobby->Rtf()->Size().y : 1920;
    // A half height of 3 and a canvas 2400 high give 1 × 0.8 = 0.8. A height of zero or less
    // counts as 1920, which keeps the divisor above zero.
    const float spread = (camera ? camera->HalfHeight() : 1) / 3 * (1920 / (canvasHeight > 0 ? canvasHeight : 1920));
    const Ref<Image> icon = isGold ? goldIcon : cashIcon;
    effect.Play(this, pending, canvas, particleCount, {}, startPos->Position(), spread, icon->GetObject()->Position(),
                kEffectVelocity, delayTime);
}

}  // namespace duelgate
