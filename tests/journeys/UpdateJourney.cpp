#include <gmock/gmock.h>

#include "game/assets/NewGameUpdater.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/CuttingRelay.h"
#include "support/Folders.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kTutorial = "InGameIntro_Tutorial";

/// The bundles that a start fetched, by the game's log.
std::vector<std::string> Fetched(const Process& client) {
    constexpr std::string_view kMark = "UpdateBundles res(";
    std::vector<std::string> names;
    for (const std::string& line : Text::Split(client.Errors(), '\n')) {
        const size_t start = line.find(kMark);
        if (start == std::string::npos) continue;
        const size_t from = start + kMark.size();
        names.push_back(line.substr(from, line.find(')', from) - from));
    }
    return names;
}

void AcceptTheDownload(Client& player, std::string_view sizeText, std::string_view shot) {
    player.Wait(Format("MessagePopUp/~{0}", sizeText));
    player.Pause(0.5);
    player.Shot(shot);
    player.Tap("MessagePopUp/Yes");
}

TEST(journey, update) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    CuttingRelay relay(backend.Port());
    const std::vector<std::string> throughTheRelay = {"--set", Format("backend.port={0}", relay.Port())};

    // The first download of a bundle breaks off; a later sweep fetches it again, and the start goes on.
    relay.CutAnswerTo("GET /fileserver/DEV/Android/lobby_ui ", 60000);
    Client player = journey.StartClient("player", throughTheRelay);
    AcceptTheDownload(player, "File Size", "1-download-question");
    player.WaitScene(kTutorial);
    EXPECT_TRUE(relay.HasCut());
    EXPECT_EQ(CountLines(player.GetProcess(), "failedBundleList res(lobby_ui) Added"), 1);
    EXPECT_EQ(CountLines(player.GetProcess(), "UpdateBundles res(lobby_ui) Success2"), 1);
    // Every file of the folder but the packer's digests.
    const auto bundles = std::distance(std::filesystem::directory_iterator(backend.BundleFolder()), {}) - 1;
    EXPECT_EQ(std::ssize(Fetched(player.GetProcess())), bundles);
    player.Quit();

    // Only a bundle that changed on the server is fetched again.
    backend.ChangeBundle("common_xml");
    Client updated = journey.StartClient("player", throughTheRelay);
    const auto changedSize = static_cast<int64_t>(std::filesystem::file_size(backend.BundleFolder() / "common_xml"));
    AcceptTheDownload(updated, NewGameUpdater::FileSizeText(changedSize), "2-one-bundle-question");
    updated.WaitScene(kTutorial);
    EXPECT_THAT(Fetched(updated.GetProcess()), testing::ElementsAre("common_xml"));
    updated.Quit();

    // The tables damaged on the device, in 64 bytes of the same length and date, are fetched again.
    const auto cached = journey.Folder() / "profiles/player/common_xml";
    std::string damaged = ReadFile(cached).value();
    for (size_t at = 1000; at < 1064; ++at) damaged[at] = static_cast<char>(~damaged[at]);
    ASSERT_TRUE(SaveFile(cached, damaged));
    Client repaired = journey.StartClient("player", throughTheRelay);
    AcceptTheDownload(repaired, NewGameUpdater::FileSizeText(changedSize), "2-damaged-bundle-question");
    repaired.WaitScene(kTutorial);
    EXPECT_THAT(Fetched(repaired.GetProcess()), testing::ElementsAre("common_xml"));
    EXPECT_EQ(ReadFile(cached), ReadFile(backend.BundleFolder() / "common_xml"));
    repaired.Quit();

    // Named pipes in the place of the preferences and of the tables, which a read would wait on: the start sets the
    // preferences aside and reads their last copy, and fetches the tables again.
    const auto preferences = journey.Folder() / "profiles/player/preferences";
    PutNamedPipe(preferences);
    PutNamedPipe(cached);
    journey.ExpectProblem("is damaged (it is a named pipe, not a plain file)");
    Client piped = journey.StartClient("player", throughTheRelay);
    AcceptTheDownload(piped, NewGameUpdater::FileSizeText(changedSize), "2-piped-bundle-question");
    piped.WaitScene(kTutorial);
    EXPECT_THAT(Fetched(piped.GetProcess()), testing::ElementsAre("common_xml"));
    EXPECT_EQ(ReadFile(cached), ReadFile(backend.BundleFolder() / "common_xml"));
    EXPECT_TRUE(std::filesystem::is_fifo(preferences.string() + ".damaged"));
    piped.Quit();
    EXPECT_TRUE(std::filesystem::is_regular_file(preferences)) << "written again from its last copy";

    // A backend that is closed for a while says until when.
    backend.Kill();
    backend.Start({"--set", "devserver.maintenance.start=2026-01-01T12:00:00Z", "--set",
                   "devserver.maintenance.end=2030-01-01T12:00:00Z", "--set", "devserver.maintenance.body=Back soon."});
    Client closed = journey.StartClient("player");
    closed.Wait("ServerCheckPopUp/~Back soon.");
    EXPECT_THAT(closed.Text("ServerCheckPopUp"), testing::HasSubstr("2030-01-01"));
    closed.Pause(0.5);
    closed.Shot("3-maintenance");
    EXPECT_FALSE(closed.Shows("MessagePopUp/~File Size"));
    closed.GetProcess().WriteLine("tap ServerCheckPopUp/Quit");
    EXPECT_EQ(closed.GetProcess().Wait(), 0);

    // A live backend lets only its own version in: an older game is sent to the store.
    backend.Kill();
    backend.Start({"--set", "devserver.liveVersion=2.0"});
    const std::string address = Format("http://127.0.0.1:{0}", backend.Port());
    // Its balancer takes both the commands, under /cluster/, and the channel.
    Client old = journey.StartClient(
        "player", {"--set", "client.target=QUIBRENNA_REALServer_A", "--set",
                   "backend.servers.liveBalancerA=" + address + "/cluster", "--set",
                   "backend.servers.liveHostA=" + address, "--set", "backend.servers.liveContent=" + address});
    old.Wait("UpdatePopUp/~new version");
    old.Pause(0.5);
    old.Shot("4-newer-version");
    // The store's page is the desktop's to open; the game stays where it is.
    old.Tap("UpdatePopUp/Store");
    old.Pause(0.5);
    EXPECT_TRUE(old.Shows("UpdatePopUp/~new version"));
    old.Quit();
}

}  // namespace
}  // namespace duelgate::test
