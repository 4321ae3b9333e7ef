#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"

#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the bodies of both quest tiles; until then they only show and hide.

REGISTER_COMPONENT(MainLobbyUI_DailyQuest);
REGISTER_COMPONENT(MainLobbyUI_GrowthQuest);

void MainLobbyUI_DailyQuest::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void MainLobbyUI_DailyQuest::Open() {
    UIBase::Open();
}
void MainLobbyUI_DailyQuest::Close() {
    UIBase::Close();
}
void MainLobbyUI_DailyQuest::UpdateUI() {}
void MainLobbyUI_DailyQuest::ActiveEffect(bool /*flag*/) {}

void MainLobbyUI_GrowthQuest::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void MainLobbyUI_GrowthQuest::Open() {
    UIBase::Open();
}
void MainLobbyUI_GrowthQuest::UpdateUI() {}
void MainLobbyUI_GrowthQuest::StartCreateIncome() {}

}  // namespace duelgate
