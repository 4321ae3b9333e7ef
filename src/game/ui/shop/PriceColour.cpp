/*
 * Colours a price label by comparing the price with the user's balance. Follow attaches the
 * component to the label and sets what to compare. From then on enabling and balance messages lead
 * to Repaint, until Forget disables the component.
 */
#include "game/ui/shop/PriceColour.h"

#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/UIMessage.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/UIHelper.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(PriceColour);

void PriceColour::Describe(Fields& fields) {
    fields.Optional("money", money);
    fields.Optional("price", price);
}

void PriceColour::Follow(const Ref<Label>& label, EMoneyType money, int price) {
    if (!label) return;
    const Ref<PriceColour> colour = label->GetObject()->FindOrAddComponent<PriceColour>();
    colour->money = money;
    colour->price = price;
    // Enabling a component that is enabled already need not call OnEnable, so Repaint follows to
    // show the new price.
    colour->SetEnabled(true);
    colour->Repaint();
}

void PriceColour::Forget(const Ref<Label>& label) {
    if (!label) return;
    // The component stays on the label, disabled, and a later Follow reuses it.
    if (const Ref<PriceColour> colour = label->GetObject()->FindComponent<PriceColour>()) colour->SetEnabled(false);
}

void PriceColour::Listen(const std::string& message) {
    if (message == UIMessage::UserCash || message == UIMessage::UserCashUfx || message == UIMessage::UserGold ||
        message == UIMessage::UserGoldUfx) {
        Repaint();
    }
}

void PriceColour::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Repaint();
}

void PriceColour::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void PriceColour::Repaint() const {
    const Ref<Label> label = FindComponent<Label>();
    if (!label || !IsEnabled()) return;
    const UserInfo& user = UserInfo::Instance();
    const int owned = money == EMoneyType::CASH ? user.GetCash() : user.GetMagicInk();
    // A balance equal to the price is enough: 100 against 100 is white, 99 is red.
    label->SetColor(owned < price ? kShortOfMoneyColor : kWhite);
}

}  // namespace duelgate
