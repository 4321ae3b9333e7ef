/*
 * Runs duelgate-devserver for a journey and steers game clients through the lobby, a ranked match,
 * a surrender and a return to the match. LocalBackend puts its port, database and bundle folder
 * into the journey's settings, so it is built and started before the clients. The helpers learn
 * what happened inside a program by searching the text of its Errors().
 */
#include "journeys/LocalBackend.h"

#include <chrono>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/Folders.h"
#include "support/FreePort.h"

namespace duelgate::test {

LocalBackend::LocalBackend(Journey& journey)
    : journey(&journey), port(FreePort()), bundleFolder(journey.Folder() / "bundles") {
    // The copy lets ChangeBundle alter dates without touching the test pack. Here `journey` is the
    // parameter, which hides the member pointer.
    std::filesystem::copy(TestPackFolder() / "bundles", bundleFolder, std::filesystem::copy_options::recursive);
    journey.Set("backend.port", ToText(port));
    journey.Set("devserver.database", (journey.Folder() / "backend.sqlite").string());
    journey.Set("devserver.bundles", bundleFolder.string());
}

Process& LocalBackend::Start(std::vector<std::string> arguments, Process::Options options) {
    // In the journey's folder, where the match servers that its fleet starts write their log folders.
    options.workingFolder = journey->Folder().Path();
    running = &journey->Start("duelgate-devserver", std::move(arguments), options);
    if (!running->ReadLineWith("listens on"))
        throw std::runtime_error("The backend did not start.\n" + running->Errors());
    return *running;
}

void LocalBackend::Kill() {
    if (running) running->Kill();
    running = nullptr;
}

void LocalBackend::ChangeBundle(std::string_view name) const {
    // The same bytes, so that the game can still open it, with a new date.
    const std::filesystem::path file = bundleFolder / name;
    // The minute is added to the file's own date, not to the present time, so two calls in quick
    // succession still give two new dates.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::minutes(1));
}

int CountLines(const Process& program, std::string_view text) {
    int count = 0;
    for (const std::string& line : Text::Split(program.Errors(), '\n')) count += Text::Contains(line, text) ? 1 : 0;
    return count;
}

std::string SignedInId(const Process& client) {
    constexpr std::string_view kMark = R"(userInfoData : {"ID":")";
    const std::string log = client.Errors();
    // The last mark counts, so older records are passed over. From userInfoData : {"ID":"ab12" the
    // result is ab12, cut at the next quote.
    const size_t start = log.rfind(kMark);
    if (start == std::string::npos) return {};
    const size_t from = start + kMark.size();
    return log.substr(from, log.find('"', from) - from);
}

std::vector<int> MatchServerIds(const Process& backend) {
    return RunningChildren(backend, "duelgate-match");
}

Client EnterLobby(Journey& journey, std::string_view profile) {
    if (journey.Start("duelgate-devserver", {"veteran", std::string(profile)}).Wait() != 0) {
        throw std::runtime_error("The device was not marked.");
    }
    Client player = journey.StartClient(profile);
    // Entered as a first visit, so the profile must be new to the lobby; otherwise the waits for
    // the two questions are not met.
    EnterLobby(player, true);
    return player;
}

// Members are initialised in the order of their declaration, so the backend listens before either
// client starts. Moving a declaration in the struct would break this.
TwoInLobby::TwoInLobby(std::string_view firstProfile, std::string_view secondProfile, double clockSpeed,
                       std::string_view name)
    : journey(clockSpeed, name),
      server(backend.Start()),
      first(EnterLobby(journey, firstProfile)),
      second(EnterLobby(journey, secondProfile)) {}

void EnterLobby(Client& player, bool firstVisit) {
    if (firstVisit) {
        player.Wait("MessagePopUp/~File Size");
        player.Tap("MessagePopUp/Yes");
    }
    // The bundle question comes before this scene and the review question after it, hence the same
    // condition twice.
    player.WaitScene("LobbyMain");
    if (firstVisit) {
        player.Wait("MessagePopUpUI/~Would you rate it?");
        player.Tap("MessagePopUpUI/No");
        player.WaitGone("MessagePopUpUI");
    }
    player.Wait("Home/UserInfo/Battle");
}

void EnterRankedMatch(Client& first, Client& second) {
    first.Tap("Home/UserInfo/Battle");
    first.Wait("Home/UserInfo/Battle/~Cancel");
    second.Tap("Home/UserInfo/Battle");
    for (Client* player : {&first, &second}) player->Do({"wait", "scene", "InGameIntro", "within", "120"});
    for (Client* player : {&first, &second}) player->Do({"wait", "TurnBanner/Plate", "within", "120"});
}

void SurrenderWhenAllowed(Client& loser, Client& winner) {
    // A flag that already shows costs no taps. After 300 rounds without it the next look throws.
    // The outcome of the Complete taps is dropped, since a tap that fails is tried again in the
    // next round.
    for (int tries = 0; !loser.Shows("TopBar/Surrender"); ++tries) {
        if (tries == 300) throw std::runtime_error("The flag does not show");
        for (Client* player : {&loser, &winner}) (void)player->Refusal({"tap", "BottomUI/Band/Complete"});
        loser.Pause(1);
    }
    loser.Tap("TopBar/Surrender");
    loser.Tap("SurrenderPanel/Yes");
}

void SurrenderOnceAllowed(Client& loser, Client& winner) {
    SurrenderWhenAllowed(loser, winner);
    for (Client* player : {&loser, &winner}) player->Do({"wait", "Result/Ok", "within", "60"});
}

Json LastUserRecord(const Process& client) {
    constexpr std::string_view kMark = "userInfoData : ";
    const std::string log = client.Errors();
    const size_t start = log.rfind(kMark);
    if (start == std::string::npos) throw std::runtime_error("The client logged no record of the player.");
    const size_t from = start + kMark.size();
    // The record must stand on one line, since the text up to the line break is parsed as a whole.
    return Json::Parse(log.substr(from, log.find('\n', from) - from));
}

// The profile name is fixed, so `players` must have been built with "first" as its first profile.
// The assignment replaces the client inside `players`, and the count of zero shows that the new
// process went back without loading the lobby.
void StartTheFirstAgainIntoTheMatch(TwoInLobby& players, const std::string& opponent) {
    Client& first = players.first;
    first.GetProcess().Kill();
    first = players.journey.StartClient("first");
    first.Do({"wait", "scene", "InGameIntro", "within", "120"});
    // The opponent's panel fills once the opponent's record has come.
    first.Do({"wait", "TopBar/Nexus/~" + opponent, "within", "60"});
    first.Shot("2-rejoined");
    EXPECT_EQ(CountLines(first.GetProcess(), "LoadingScene(LobbyMain)"), 0);
}

void SurrenderAfterComingBack(Client& first, Client& second) {
    SurrenderOnceAllowed(first, second);
    first.Shot("3-result");
    // This line is looked for in the log of the restarted game, so the restart must come before
    // this call.
    EXPECT_EQ(CountLines(first.GetProcess(), "Client My Player Start Type(Reconnect_NewStartApp)"), 1);
    EXPECT_EQ(CountLines(first.GetProcess(), "RpcGameEnd, Result(LOSE)"), 1);
    EXPECT_EQ(CountLines(second.GetProcess(), "RpcGameEnd, Result(WIN)"), 1);
}

}  // namespace duelgate::test
