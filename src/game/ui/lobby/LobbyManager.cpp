#include "game/ui/lobby/LobbyManager.h"

namespace duelgate {

// PENDING: the lobby's controller; these bodies only let its callers link until it comes.

void LobbyManager::Describe(Fields& fields) {
    Component::Describe(fields);
}
Ref<LobbyManager> LobbyManager::Instance() {
    return instance;
}
int LobbyManager::SetNextTutorialFlag(bool /*mustSet*/) {
    return 0;
}
void LobbyManager::OnWake() {}
void LobbyManager::OnEnable() {}
void LobbyManager::OnDisable() {}
void LobbyManager::OnDestroy() {}

}  // namespace duelgate
