#pragma once

#include <string>

namespace duelgate {

/// The texts of a quest, in the current language.
struct UIQuestData {
    std::string questNo;
    std::string title;
    std::string contents;  ///< With the placeholders "[data1]" to "[data3]" and "[comp]".

    // PENDING: CreateContents, which fills them from a quest record.
};

}  // namespace duelgate
