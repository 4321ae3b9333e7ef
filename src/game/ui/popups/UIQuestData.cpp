/*
 * Fills a quest's text template by replacing its four placeholders in turn, each on the previous
 * result, while the member contents stays as it is.
 */
#include "game/ui/popups/UIQuestData.h"

#include "game/lobby/data/UserQuest.h"
#include "platform/math/Scalar.h"
#include "platform/text/Text.h"

namespace duelgate {

std::string UIQuestData::CreateContents(const UserQuestInfo& quest) const {
    std::string text = Text::Replace(contents, "[data1]", quest.data1);
    text = Text::Replace(text, "[data2]", quest.data2);
    text = Text::Replace(text, "[data3]", quest.data3);
    return Text::Replace(text, "[comp]", ToText(Truncate(quest.compValue)));
}

}  // namespace duelgate
