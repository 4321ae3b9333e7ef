#pragma once

#include <string>

namespace duelgate {

class UserQuestInfo;

/// The texts of a quest, in the current language.
struct UIQuestData {
    std::string questNo;
    std::string title;
    std::string contents;  ///< With the placeholders "[data1]" to "[data3]" and "[comp]".

    /// The contents with the values of a quest in their placeholders.
    std::string CreateContents(const UserQuestInfo& quest) const;
};

}  // namespace duelgate
