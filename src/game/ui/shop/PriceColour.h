#pragma once

#include <string>

#include "game/lobby/data/Listener.h"
#include "game/ui/shop/ETodayProductType.h"
#include "platform/object/Component.h"

namespace duelgate {

class Label;

/// Keeps a price's label red while the player's gold or gems do not reach it, and white once they do. It repaints at
/// every change of the balance that the message bus announces, and whenever the label shows again, so no screen that
/// shows a price has to listen for the balance itself.
class PriceColour : public Component, public IListener<std::string> {
public:
    void Describe(Fields& fields) override;

    /// The label shows this price, paid in this money, from now on.
    static void Follow(const Ref<Label>& label, EMoneyType money, int price);

    /// The label shows something else, such as a price of the store, and stays in the colour that it is given.
    static void Forget(const Ref<Label>& label);

    void Listen(const std::string& message) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Repaint() const;

    EMoneyType money = EMoneyType::CASH;
    int price = 0;
};

}  // namespace duelgate
