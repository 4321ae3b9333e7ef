#pragma once

#include <string>

#include "platform/text/Json.h"

namespace duelgate {

/// A pack of gems in the shop.
struct CashProductData {
    std::string ItemNo;
    int Price = 0;
    int Amount = 0;

    void Map(JsonFields& fields) {
        fields("ItemNo", ItemNo);
        fields("Price", Price);
        fields("Amount", Amount);
    }
};

}  // namespace duelgate
