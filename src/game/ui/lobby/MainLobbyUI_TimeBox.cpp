#include "game/ui/lobby/MainLobbyUI_TimeBox.h"

#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the bodies of the time box tiles; until then they only show and hide.

REGISTER_COMPONENT(MainLobbyUI_TimeBox);
REGISTER_COMPONENT(MainLobbyUI_TimeQuest);

void MainLobbyUI_TimeBox::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void MainLobbyUI_TimeBox::SetData(DateTime /*startTime*/, DateTime /*endTime*/, int /*decreaseSeconds*/,
                                  int /*intervalMinutes*/) {}
void MainLobbyUI_TimeBox::UpdateUI() {}
void MainLobbyUI_TimeBox::Open() {
    UIBase::Open();
}
void MainLobbyUI_TimeBox::Close() {
    UIBase::Close();
}
void MainLobbyUI_TimeBox::StartCreateIncome() {}
void MainLobbyUI_TimeBox::RequestTimeQuestResult(bool /*confirmed*/) {}

void MainLobbyUI_TimeQuest::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void MainLobbyUI_TimeQuest::Open() {
    UIBase::Open();
}
void MainLobbyUI_TimeQuest::RequestTimeQuestResult(bool /*confirmed*/) {}

}  // namespace duelgate
