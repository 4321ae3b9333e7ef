#pragma once

#include <string>

#include "platform/text/Json.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Where the return of an item stands. It goes by the name `NodeJSRestfulManager::EApproveStatus`.
NAMED_ENUM(EApproveStatus, APPROVING, APPROVED);

/// An item of the Zir inbox that the backend lists as returned. It goes by the name
/// `NodeJSRestfulManager::ApproveItem`.
struct ApproveItem {
    std::string ItemGUID;
    EApproveStatus ReturnStatus{};

    void Map(JsonFields& fields) {
        fields("ItemGUID", ItemGUID);
        fields("ReturnStatus", ReturnStatus);
    }
};

}  // namespace duelgate
