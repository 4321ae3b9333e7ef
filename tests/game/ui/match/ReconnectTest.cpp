/*
 * Checks what the reconnect screen does with the backend's answer: start the match client again,
 * go back to the lobby, or leave the button for another try. A match root and a network manager
 * made for the test only record what the screen asks of them, so no connection is opened.
 * ReconnectStage sets up both and then the opened screen; the tests pass answers straight to
 * CheckVaildGameRoom and read the records and the visible part of the window.
 */
#include <gmock/gmock.h>

#include "game/assets/Factories.h"
#include "game/battle/units/Unit.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/match/InGameUI_Reconnect.h"
#include "support/ScopedSettings.h"

namespace duelgate::test {

/// The match root of a friend match that only counts its returns to the lobby.
class ReconnectRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return EMatchType::FRIENDSHIP; }
    // The type stays FRIENDSHIP whatever is set, so a start recorded as PERSONAL must come from
    // the screen's own choice.
    void SetMatchType(EMatchType /*type*/) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
    void ReturnGameLobby() override { ++returns; }
    int returns = 0;
};
// Registering the class lets the stage create it by name from the text in ReconnectStage.
REGISTER_COMPONENT(ReconnectRoot);

/// Notes each start of the match client instead of starting it.
class ReconnectNetwork final : public GameNetworkManagerBase {
public:
    void StartNetClient(const std::string& toAddress, int toPort, EMatchType matchType) override {
        // One string holds address, port and match type, so a single comparison covers all three.
        starts.push_back(Format("{0}:{1} {2}", toAddress, toPort, matchType));
    }
    std::vector<std::string> starts;
};
REGISTER_COMPONENT(ReconnectNetwork);

namespace {

// Builds the answer for a player's sessions, enciphered because the screen deciphers what it gets.
// An empty list still writes the GameSessionDetails array, which makes "no session" differ from a
// broken record.
std::string Sessions(std::initializer_list<const char*> statuses) {
    Json details = Json::Array();
    for (const char* status : statuses) details.Add({{"GameSession", {{"Status", status}}}});
    return Crypto::Encrypt(Json({{"GameSessionDetails", std::move(details)}}).Write());
}

struct ReconnectStage : InterfaceStage {
    ReconnectStage() {
        // Root and network come first, so both exist when the screen opens.
        root = Build("Root: {components: {ReconnectRoot: {}}}")->FindComponent<ReconnectRoot>();
        network = Build("Network: {components: {ReconnectNetwork: {}}}")->FindComponent<ReconnectNetwork>();
        network->address = "10.0.0.5";
        network->port = 7401;
        screen = Add<InGameUI_Reconnect>("ingame/parts/Reconnect");
        screen->Open();
        Frames(3);
    }

    bool ButtonShows() const { return screen->GetObject()->FindChild("Window/Rejoin")->IsActive(); }
    bool WaitingShows() const { return screen->GetObject()->FindChild("Window/Waiting")->IsActive(); }

    Ref<ReconnectRoot> root;
    Ref<ReconnectNetwork> network;
    Ref<InGameUI_Reconnect> screen;
};

TEST(Reconnect, TheBackendsAnswerRejoinsReturnsToTheLobbyOrLeavesTheButton) {
    enum Outcome { Rejoins, ToTheLobby, Stays };
    struct Case {
        const char* name;
        std::string answer;
        Outcome outcome;
    };
    // One session with exactly the status ACTIVE is enough to rejoin, wherever it stands in the
    // list; "Active" does not match. An error code, or a readable record without such a session,
    // leads to the lobby. An answer that can't be read decides nothing, so the player keeps the
    // button.
    const Case cases[] = {
        {"a backend error", "ERR_DB", ToTheLobby},
        {"no match of the player", "ERR_NO_DATA", ToTheLobby},
        {"the second session runs", Sessions({"TERMINATED", "ACTIVE"}), Rejoins},
        {"a status in other letters", Sessions({"Active"}), ToTheLobby},
        {"no session", Sessions({}), ToTheLobby},
        {"nothing to decipher", "SUCCEED_MAYBE", Stays},
        {"no record", Crypto::Encrypt("null"), Stays},
        {"a broken record", Crypto::Encrypt("{\"GameSessionDetails\": 7}"), Stays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new stage, because a screen that has started the client ignores later
        // answers until it opens again.
        ReconnectStage stage;
        ASSERT_TRUE(stage.ButtonShows());
        stage.screen->CheckVaildGameRoom(c.answer);
        // Takes the problems that an answer may have raised without checking them; only the
        // outcome counts here.
        stage.TakeProblems();
        EXPECT_EQ(stage.root->returns, c.outcome == ToTheLobby ? 1 : 0);
        // A friend match is rejoined as a ranked one, on the server that the client had.
        const std::vector<std::string> started =
            c.outcome == Rejoins ? std::vector<std::string>{"10.0.0.5:7401 PERSONAL"} : std::vector<std::string>{};
        EXPECT_EQ(stage.network->starts, started);
        EXPECT_EQ(stage.ButtonShows(), c.outcome != Rejoins);
        EXPECT_EQ(stage.WaitingShows(), c.outcome == Rejoins);
    }
}

TEST(Reconnect, PressesInARowStartTheClientOnceUntilTheScreenOpensAgain) {
    ReconnectStage stage;
    stage.screen->Reconnect();
    EXPECT_EQ(UserInfo::Instance().inGameStartType, EInGameStart::Reconnect_InGameSceneStay);
    // Three answers arrive as if the button had been pressed three times. The first starts the
    // client, and after that neither the other two nor the error below may have an effect.
    for (int answer = 0; answer < 3; ++answer) stage.screen->CheckVaildGameRoom(Sessions({"ACTIVE"}));
    stage.screen->CheckVaildGameRoom("ERR_NO_DATA");
    EXPECT_EQ(stage.network->starts.size(), 1u);
    EXPECT_EQ(stage.root->returns, 0);

    // A new disconnect opens the screen again.
    stage.screen->Open();
    stage.Frames(3);
    stage.screen->CheckVaildGameRoom(Sessions({"ACTIVE"}));
    // The count runs on from the first start, so 2 means that the opened screen let exactly one
    // more through.
    EXPECT_EQ(stage.network->starts.size(), 2u);
}

TEST(Reconnect, OpeningEmptiesTheUnitListsAndThePool) {
    ReconnectStage stage;
    // The stage has already opened the screen once. It is closed so that the lists and the pool
    // can be filled before the opening under test.
    stage.screen->Close();
    Unit::GetAllUnits().emplace_back();
    Unit::GetAllMonsters().emplace_back();
    ObjectPool& pool = ObjectPool::GetInstance(UIFactory());
    pool.Regist("LoadingUI", 2, TemplateType::Common_UI);
    // Shows that the pool can supply the object beforehand, so the failure at the end is due to
    // the opening.
    ASSERT_TRUE(pool.Instantiate("LoadingUI", Vec3(0), kNoRotation));

    stage.screen->Open();
    EXPECT_TRUE(Unit::GetAllUnits().empty());
    EXPECT_TRUE(Unit::GetAllMonsters().empty());
    EXPECT_FALSE(ObjectPool::GetInstance(UIFactory()).Instantiate("LoadingUI", Vec3(0), kNoRotation));
}

TEST(Reconnect, TheButtonWaitsForTheNetwork) {
    ReconnectStage stage;
    ScopedSettings lost("device.network: none");
    // The button was up when the network went away, so the screen must keep watching it while
    // open.
    stage.Frames(2);
    EXPECT_FALSE(stage.ButtonShows());
    EXPECT_TRUE(stage.WaitingShows());

    // The network returns and the button with it, without a new Open.
    Settings::Set("device.network", "system");
    stage.Frames(2);
    EXPECT_TRUE(stage.ButtonShows());
    EXPECT_FALSE(stage.WaitingShows());
}

}  // namespace
}  // namespace duelgate::test
