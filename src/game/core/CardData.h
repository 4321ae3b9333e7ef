#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ECardClass.h"
#include "platform/collections/OrderedMap.h"
#include "platform/replication/WireFields.h"

namespace duelgate {

class JsonFields;

/// Marks a record that screens are handed.
struct IData {
    virtual ~IData() = default;
};

/// What every card has, be it a character, a building, a monster or a spell.
struct CardData : IData {
    /// The card as the backend sends it.
    struct S2CData {
        std::string cardNo;
        std::string areaNo;
        ECardClass cardClass = ECardClass::ECardClass_Normal;
        bool isObtainable = false;

        void Map(JsonFields& fields);
    };

    CardData();
    explicit CardData(const S2CData& data) { SetData(data); }

    void SetData(const S2CData& data);
    void SetData(const CardData& data) { *this = data; }

    std::string cardNo = "None";
    std::string areaNo = "A0";
    std::string cardName;  ///< In the current language.
    std::string spriteName;
    ECardClass cardClass = ECardClass::ECardClass_Normal;
    bool isObtainable = false;

    WIRE_FIELDS(cardNo, areaNo, cardName, spriteName, cardClass, isObtainable);
};

/// The backend's card list, by key.
class CardDataCollection {
public:
    /// Replaces what it held. Throws `std::invalid_argument` at a key that comes twice.
    void SetDatas(const std::vector<std::shared_ptr<CardData>>& cards);

    /// Null for a missing key.
    std::shared_ptr<CardData> GetData(std::string_view cardNo) const { return datas.ValueOr(cardNo); }

    void Clear() { datas.Clear(); }

private:
    OrderedMap<std::string, std::shared_ptr<CardData>> datas;
};

}  // namespace duelgate
