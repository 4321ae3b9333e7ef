/*
 * Clears the match state, waits for a network and lets the player ask the backend whether the
 * session still runs. Open starts the cycle, and OnFrame keeps the button in step with the network
 * while the screen is up. Reconnect sends the question and CheckVaildGameRoom takes the answer,
 * which leads to the lobby, to a new client start or, if it can't be read, to no change, so that
 * the button can be pressed again.
 */
#include "game/ui/match/InGameUI_Reconnect.h"

#include "game/assets/ObjectPool.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/GameSessionDetails.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/device/NetworkReachability.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr std::string_view kActiveStatus = "ACTIVE";

void ReturnToLobby() {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->ReturnGameLobby();
}

}  // namespace

REGISTER_COMPONENT(InGameUI_Reconnect);

void InGameUI_Reconnect::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("title", title);
    fields.Required("contents", contents);
    fields.Required("btnContents", btnContents);
    fields.Required("loadImg", loadImg);
    fields.Required("reconnectBtn", reconnectBtn);
    fields.Action("Reconnect", &InGameUI_Reconnect::Reconnect);
}

void InGameUI_Reconnect::OnStart() {
    title->SetText(UIText("00300"));
    contents->SetText(UIText("00301"));
    btnContents->SetText(UIText("00214"));
}

void InGameUI_Reconnect::Open() {
    UIBase::Open();
    // Resetting the flag lets a new disconnect start a client again; it has to be false before an
    // answer comes in.
    hasStartedClient = false;
    ClearInGameObject();
    StartRoutine(CheckNetworkConnection());
}

// Empties the shared player, unit, spawner and pool state, which is static and would otherwise
// outlive the lost connection and mix with the objects of the rejoined match.
void InGameUI_Reconnect::ClearInGameObject() {
    PlayerInfo::Release();
    Unit::GetAllUnits().clear();
    Unit::GetAllCharacters().clear();
    Unit::GetAllMonsters().clear();
    NetworkSpawner::ReleaseSpawner(false);
    if (const Ref<SoundManager> sounds = SoundManager::Instance()) {
        sounds->InitSfxPool(SoundManager::EMixerGroupType::UNIT_SFX);
        sounds->InitSfxPool(SoundManager::EMixerGroupType::SPELL_SFX);
    }
    ObjectPool::Initialize();
}

// The loading image and the button exclude each other, so one call switches both.
void InGameUI_Reconnect::ShowButton(bool shown) {
    loadImg->SetActive(!shown);
    reconnectBtn->SetActive(shown);
}

Routine InGameUI_Reconnect::CheckNetworkConnection() {
    co_await NextFrame();
    while (!NetworkReachability::IsAnyNetworkReachable()) co_await NextFrame();
    ShowButton(true);
}

void InGameUI_Reconnect::OnFrame() {
    const bool reachable = NetworkReachability::IsAnyNetworkReachable();
    // Acts only when the state changes. The flag starts as false, so the first frame with a
    // network already counts as a change and shows the button.
    if (reachable && !isConnectedNetwork) {
        isConnectedNetwork = true;
        ShowButton(true);
    } else if (!reachable && isConnectedNetwork) {
        isConnectedNetwork = false;
        ShowButton(false);
        StartRoutine(CheckNetworkConnection());
    }
}

void InGameUI_Reconnect::Reconnect() {
    UserInfo& user = UserInfo::Instance();
    user.inGameStartType = EInGameStart::Reconnect_InGameSceneStay;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    hub->CommonRequester()->Gamelift_CheckGameSessionActive(
        user.Id, WhileAlive(this, &InGameUI_Reconnect::CheckVaildGameRoom), /*isCount=*/false);
}

void InGameUI_Reconnect::CheckVaildGameRoom(const std::string& answer) {
    Log::Info("Gamelift/CheckGameSessionActive Response : {0}", answer);
    // This comes before the error answers, so a late error can't send the player to the lobby once
    // a client has started.
    if (hasStartedClient) return Log::Info("{0}, the match client is started already.", Here());
    // These error codes arrive as plain text and have to be compared before decryption; all four
    // end the attempt in the lobby.
    if (answer == "ERR_DB" || answer == "ERR_NO_RESPONSE" || answer == "ERR_INVALID_TOKEN" || answer == "ERR_NO_DATA") {
        return ReturnToLobby();
    }
    const std::string plain = Crypto::Decrypt2(answer);
    // An unreadable answer says nothing about the session, so the player stays here instead of
    // losing the match.
    if (plain.empty()) return;

    using Details = DescribeGameSessionDetailsResponse;
    std::optional<Details> details;
    try {
        details = FromJson<std::optional<Details>>(plain);
    } catch (const FormatError& error) {
        return Log::Error("{0} : {1}, {2}", ClassName(), "CheckVaildGameRoom", error.what());
    }
    if (!details) return Log::Error("{0} : {1}, no session details", ClassName(), "CheckVaildGameRoom");

    // One active session among those listed is enough. An empty list yields false and leads to the
    // lobby.
    const bool isActive = std::ranges::any_of(
        details->GameSessionDetails, [](const auto& each) { return each.GameSession.Status == kActiveStatus; });
    if (!isActive) return ReturnToLobby();

    // Only that a session runs matters: the client joins the server it had, whatever the match's own type.
    const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance();
    if (!network) return;
    // Set only once the network manager is known to exist, so that without one a later press can
    // still start the client.
    hasStartedClient = true;
    network->StartNetClient(network->address, network->port, EMatchType::PERSONAL);
    ShowButton(false);
}

}  // namespace duelgate
