#pragma once

#include <array>
#include <optional>
#include <string>

namespace duelgate {

class JsonFields;

/// The numbers of a unit skill at one level: eight texts, whose meaning each skill class decides.
struct SkillData {
    static constexpr int kDataCount = 8;

    /// Absent if the row has no such value.
    using Datum = std::optional<std::string>;

    std::string skillKey;  ///< Without the level.
    std::string unitKey;   ///< Only in the backend's list, like `skillType`.
    int skillNo = 0;
    int skillType = 0;
    int skillLevel = 0;
    Datum data1, data2, data3, data4, data5, data6, data7, data8;

    /// The eight in order, with an absent one as the empty text.
    std::array<std::string, kDataCount> Texts() const;

    std::string GetLog() const;
    void Map(JsonFields& fields);
};

}  // namespace duelgate
