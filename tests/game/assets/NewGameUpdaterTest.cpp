#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "game/app/UIManager_Login.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/NewGameUpdater.h"
#include "game/core/GameOptionManager.h"
#include "game/core/RoutineHostObject.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "platform/assets/Assets.h"
#include "platform/crypto/Digest.h"
#include "platform/scene/Template.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/Folders.h"
#include "support/GameStage.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PausedChild.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

constexpr std::string_view kFolder = "/fileserver/DEV/Android/";

/// The file server of the DevServer target, on loopback. It can break a file's next transfers: it announces the whole
/// length, sends half and hangs up.
class FileServer {
public:
    void Put(const std::string& name, std::string bytes) {
        const std::scoped_lock lock(mutex);
        files[name] = std::move(bytes);
    }

    void Break(const std::string& name, int times) {
        const std::scoped_lock lock(mutex);
        broken[name] = times;
    }

    /// The names asked for, in order.
    std::vector<std::string> Fetched() const {
        const std::scoped_lock lock(mutex);
        return fetched;
    }

    int Port() const {
        const std::string url = server.Url();
        return std::stoi(url.substr(url.rfind(':') + 1));
    }

private:
    bool Answer(const LoopbackServer::Exchange& exchange) {
        const std::string line = exchange.request.substr(0, exchange.request.find("\r\n"));
        const size_t start = line.find(kFolder);
        const std::string name = start == std::string::npos
                                     ? ""
                                     : line.substr(start + kFolder.size(), line.find(' ', 4) - start - kFolder.size());
        const std::scoped_lock lock(mutex);
        fetched.push_back(name);
        const auto file = files.find(name);
        if (file == files.end()) {
            exchange.send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            return false;
        }
        const std::string& body = file->second;
        const std::string head = Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\n\r\n", body.size());
        if (broken[name] > 0) {
            --broken[name];
            exchange.send(head + body.substr(0, body.size() / 2));
            return false;
        }
        exchange.send(head + body);
        return false;
    }

    mutable std::mutex mutex;
    std::map<std::string, std::string> files;
    std::map<std::string, int> broken;
    std::vector<std::string> fetched;
    LoopbackServer server{[this](const LoopbackServer::Exchange& exchange) { return Answer(exchange); }};
};

struct Bundle {
    std::string name;
    std::string lastModified;
    std::string bytes;
};

std::string ListOf(const std::vector<Bundle>& bundles, bool withSizes, bool withDigests = false) {
    std::string list = "<BundleList>";
    for (const Bundle& bundle : bundles) {
        list += Format("<Bundle><BundleName>{0}</BundleName><LastModified>{1}</LastModified>", bundle.name,
                       bundle.lastModified);
        if (withSizes) list += Format("<FileSize>{0}</FileSize>", bundle.bytes.size());
        if (withDigests) list += Format("<Digest>{0}</Digest>", Sha256Hex(bundle.bytes));
        list += "</Bundle>";
    }
    return list + "</BundleList>";
}

class BundlePass : public testing::Test {
protected:
    BundlePass() {
        Settings::Set("backend.port", std::to_string(files.Port()));
        NetworkManager::Create(EConnectTargetServer::DevServer);
    }

    /// What the server publishes, with the list's own entry.
    void Publish(const std::vector<Bundle>& bundles, bool withDigests = false) {
        std::vector<Bundle> listed = bundles;
        listed.push_back({"BundleList_new.xml", "list", ""});
        files.Put("BundleList_new.xml", ListOf(listed, true, withDigests));
        for (const Bundle& bundle : bundles) files.Put(bundle.name, bundle.bytes);
    }

    /// What a device holds: the local list, and the files.
    void Hold(const std::vector<Bundle>& listed, const std::vector<Bundle>& present) const {
        ASSERT_TRUE(SaveFile(Data() / "BundleList_new.xml", ListOf(listed, false)));
        for (const Bundle& bundle : present) ASSERT_TRUE(SaveFile(Data() / bundle.name, bundle.bytes));
    }

    static std::filesystem::path Data() { return NewGameUpdater::Path(); }

    /// A fresh updater, as on the next start.
    Ref<NewGameUpdater> NewUpdater() {
        const Ref<Object> holder = Object::Create("Updater");
        holder->SetActive(false);  // The pass alone, without the start-up sequence.
        const Ref<NewGameUpdater> made = holder->AddComponent<NewGameUpdater>();
        made->updateProgressTxt = Object::Create("Progress")->AddComponent<Label>();
        return made;
    }

    RoutineHandle Start() { return host->StartRoutine(updater->GameUpdate()); }

    /// Runs frames until the condition holds, also in real time, for the transfers. A pass here ends within a second
    /// or two, so one that takes ten has hung.
    void RunUntil(const std::function<bool()>& condition) {
        for (const auto end = std::chrono::steady_clock::now() + 10s; !condition();) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "waited in vain";
            stage.Frame(0.1);
            std::this_thread::sleep_for(1ms);
        }
    }

    /// Runs a pass to its end, with the download size accepted.
    void Pass() {
        NewGameUpdater::isAcceptUpdate = true;
        const RoutineHandle handle = Start();
        RunUntil([&] { return !handle.IsRunning(); });
    }

    /// The fetched names other than the list's.
    static std::vector<std::string> Bundles(const std::vector<std::string>& fetched) {
        std::vector<std::string> bundles;
        for (const std::string& name : fetched) {
            if (name != "BundleList_new.xml") bundles.push_back(name);
        }
        return bundles;
    }

    /// The login screen, whose message pop-up the pass asks with.
    Ref<MessagePopUpUI> Question() {
        const Ref<Object> canvas = stage.Build("Screen: {components: {Canvas: }}");
        return MakeCopy(Assets::Find<Template>("login/LoginScreen")->Root(), canvas)
            ->FindComponent<UIManager_Login>()
            ->MsgPopUpUp();
    }

    static std::string MessageOf(const Ref<MessagePopUpUI>& popUp) {
        return popUp->GetObject()->FindChild("Window/Body/Message")->FindComponent<Label>()->Text();
    }

    std::string LocalList() const { return ReadFile(Data() / "BundleList_new.xml").value_or(""); }
    std::string Shown() const { return updater->updateProgressTxt->Text(); }

    FileServer files;
    GameStage stage;
    Ref<Component> host = Object::Create("Host")->AddComponent<RoutineHostObject>();
    Ref<NewGameUpdater> updater = NewUpdater();
};

TEST_F(BundlePass, AFirstStartFetchesTheListTwiceAndEveryBundle) {
    Publish({{"common_xml", "d1", "tables"}, {"lobby_ui", "d2", "screens"}});
    NewGameUpdater::isAcceptUpdate = false;
    const RoutineHandle handle = Start();
    RunUntil([&] { return files.Fetched().size() == 2; });
    stage.Run(3);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_THAT(Bundles(files.Fetched()), IsEmpty()) << "fetched before the player accepted the size";
    NewGameUpdater::isAcceptUpdate = true;
    RunUntil([&] { return !handle.IsRunning(); });

    EXPECT_THAT(files.Fetched(), ElementsAre("BundleList_new.xml", "BundleList_new.xml", "common_xml", "lobby_ui"));
    EXPECT_EQ(ReadFile(Data() / "lobby_ui"), "screens");
    EXPECT_TRUE(updater->IsAssetBundleDownloadSucceed());
    EXPECT_EQ(Shown(), UIText("00206"));

    // The local list names every server entry, with the server's dates and without sizes.
    const std::string list = LocalList();
    EXPECT_THAT(list, HasSubstr(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
    EXPECT_THAT(list, HasSubstr("<BundleName>common_xml</BundleName>"));
    EXPECT_THAT(list, HasSubstr("<BundleName>BundleList_new.xml</BundleName>"));
    EXPECT_THAT(list, Not(HasSubstr("FileSize")));
    EXPECT_TRUE(NewGameUpdater::XmlValidateCheck(Data() / "BundleList_new.xml"));
}

TEST_F(BundlePass, OnlyChangedBundlesAreFetchedAgain) {
    Publish({{"kept", "d1", "same"},
             {"redated", "d2", "same"},
             {"resized", "d1", "longer now"},
             {"unlisted", "d1", "same"},
             {"missing", "d1", "same"}});
    Hold({{"kept", "d1", ""}, {"redated", "d1", ""}, {"resized", "d1", ""}, {"missing", "d1", ""}, {"gone", "d1", ""}},
         {{"kept", "d1", "same"},
          {"redated", "d1", "same"},
          {"resized", "d1", "shorter"},
          {"unlisted", "d1", "same"},
          {"gone", "d1", "old"}});
    NewGameUpdater::isAcceptUpdate = true;
    Pass();

    // The local list was good, so the server's list came once.
    EXPECT_THAT(files.Fetched(), ElementsAre("BundleList_new.xml", "redated", "resized", "unlisted", "missing"));
    EXPECT_FALSE(std::filesystem::exists(Data() / "gone"));
    EXPECT_THAT(LocalList(), Not(HasSubstr("gone")));
    EXPECT_TRUE(updater->IsAssetBundleDownloadSucceed());

    // The next start finds everything in line.
    updater = NewUpdater();
    Pass();
    EXPECT_THAT(Bundles(files.Fetched()), testing::SizeIs(4));
    EXPECT_TRUE(updater->IsAssetBundleDownloadSucceed());
}

TEST_F(BundlePass, NothingToFetchAsksNothing) {
    Publish({{"kept", "d1", "same"}});
    Hold({{"kept", "d1", ""}}, {{"kept", "d1", "same"}});
    NewGameUpdater::isAcceptUpdate = false;
    const RoutineHandle handle = Start();
    RunUntil([&] { return !handle.IsRunning(); });  // It would wait for ever for the player to accept.
    EXPECT_THAT(Bundles(files.Fetched()), IsEmpty());
    EXPECT_TRUE(updater->IsAssetBundleDownloadSucceed());
    EXPECT_EQ(Shown(), UIText("00206"));
}

TEST_F(BundlePass, ABrokenTransferIsRetried) {
    Publish({{"common_ui", "d2", "a picture of some length"}, {"lobby_fx", "d2", "sparks"}});
    files.Break("common_ui", 3);
    NewGameUpdater::isAcceptUpdate = true;
    Pass();

    // The first sweep and two retries fail; the third retry brings it, and only the failure was asked for again.
    EXPECT_THAT(Bundles(files.Fetched()), ElementsAre("common_ui", "lobby_fx", "common_ui", "common_ui", "common_ui"));
    EXPECT_EQ(ReadFile(Data() / "common_ui"), "a picture of some length");
    EXPECT_EQ(updater->FailedCount(), 0);
    EXPECT_TRUE(updater->IsAssetBundleDownloadSucceed());
    EXPECT_EQ(Shown(), UIText("00206"));
}

TEST_F(BundlePass, ATransferThatNeverSucceedsFailsThePassAndKeepsTheOldDate) {
    Publish({{"common_ui", "new", "a picture of some length"}});
    Hold({{"common_ui", "old", ""}}, {{"common_ui", "old", "old picture"}});
    files.Break("common_ui", 6);
    NewGameUpdater::isAcceptUpdate = true;
    Pass();

    EXPECT_THAT(Bundles(files.Fetched()), testing::SizeIs(6));
    EXPECT_EQ(updater->FailedCount(), 1);
    EXPECT_FALSE(updater->IsAssetBundleDownloadSucceed());
    EXPECT_EQ(Shown(), UIText("00205"));
    // A broken transfer leaves the old file whole, and the list keeps its date, so the next start compares again.
    EXPECT_EQ(ReadFile(Data() / "common_ui"), "old picture");
    EXPECT_THAT(LocalList(), HasSubstr("<LastModified>old</LastModified>"));
}

TEST_F(BundlePass, AListThatIsRefusedIsNeverUsed) {
    // A well-formed error page, and a list that names a file outside the bundle folder.
    for (const std::string& served :
         {std::string("<html><body>Not here</body></html>"), ListOf({{"../config.yaml", "d", "x"}}, true)}) {
        files.Put("BundleList_new.xml", served);
        Hold({{"kept", "d1", ""}}, {{"kept", "d1", "same"}});
        updater = NewUpdater();
        Pass();
        // Without a login screen to ask, the first refusal gives the update up; nothing was deleted or fetched.
        EXPECT_FALSE(updater);
        EXPECT_EQ(ReadFile(Data() / "kept"), "same");
        EXPECT_THAT(Bundles(files.Fetched()), IsEmpty());
    }
}

TEST_F(BundlePass, AListThatCannotBeFetchedIsAskedForAgainAtMostTwice) {
    // The server has no list. The login screen asks whether to try again.
    const Ref<Object> canvas = stage.Build("Screen: {components: {Canvas: }}");
    const Ref<UIManager_Login> login =
        MakeCopy(Assets::Find<Template>("login/LoginScreen")->Root(), canvas)->FindComponent<UIManager_Login>();
    const Ref<MessagePopUpUI> question = login->MsgPopUpUp();
    const auto asked = [&] { return question->IsActiveInHierarchy(); };

    const RoutineHandle handle = Start();
    RunUntil(asked);
    EXPECT_EQ(Shown(), Format("{0}_3", UIText("00203")));
    // Only its two buttons close it, so that exactly one of its answers comes.
    EXPECT_FALSE(question->PopUpCloseBtn()->IsActiveInHierarchy());
    EXPECT_FALSE(question->registReturnAction);
    question->DoYes();
    RunUntil([&] { return files.Fetched().size() == 2 && asked(); });
    question->DoYes();
    // The third failure gives up without asking.
    RunUntil([&] { return !handle.IsRunning(); });
    EXPECT_FALSE(asked());
    EXPECT_THAT(files.Fetched(), ElementsAre("BundleList_new.xml", "BundleList_new.xml", "BundleList_new.xml"));
    EXPECT_FALSE(updater);

    // Declining gives up at once.
    updater = NewUpdater();
    const RoutineHandle declined = Start();
    RunUntil(asked);
    question->DoNo();
    RunUntil([&] { return !declined.IsRunning(); });
    EXPECT_THAT(files.Fetched(), testing::SizeIs(4));
    EXPECT_FALSE(updater);
}

TEST_F(BundlePass, ABundleThatDoesNotMatchItsDigestIsFetchedAgainAndADamagedServerCopyIsToldOf) {
    const Ref<MessagePopUpUI> question = Question();
    Publish({{"common_xml", "d1", "card tables"}, {"lobby_ui", "d1", "screens"}}, true);
    Hold({{"common_xml", "d1", ""}, {"lobby_ui", "d1", ""}},
         {{"common_xml", "d1", "card tab!es"}, {"lobby_ui", "d1", "screens"}});
    Pass();
    // Same size and date, other bytes.
    EXPECT_THAT(Bundles(files.Fetched()), ElementsAre("common_xml"));
    EXPECT_EQ(ReadFile(Data() / "common_xml"), "card tables");
    EXPECT_TRUE(updater->IsAssetBundleDownloadSucceed());

    // A new version whose copy on the server is damaged: never used, the old file stays, and the player is told.
    Publish({{"common_xml", "d2", "card tables 2"}, {"lobby_ui", "d1", "screens"}}, true);
    files.Put("common_xml", "card tab!es 2");
    updater = NewUpdater();
    Pass();
    EXPECT_THAT(Bundles(files.Fetched()), testing::SizeIs(1 + 6));
    EXPECT_EQ(ReadFile(Data() / "common_xml"), "card tables");
    EXPECT_FALSE(updater->IsAssetBundleDownloadSucceed());
    ASSERT_TRUE(question->IsActiveInHierarchy());
    EXPECT_EQ(MessageOf(question), Text::Replace(UIText("00763"), "[data1]", "common_xml"));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("server's own copy of common_xml is damaged")));
}

TEST_F(BundlePass, ACachedBundleIsCheckedWhenItIsOpenedAndFetchedAgainIfDamaged) {
    const std::vector<Bundle> lobby = {{"lobby_ui", "d1", "screens"},
                                       {"lobby_fx", "d1", "sparks"},
                                       {"lobby_etc", "d1", "etc"},
                                       {"lobby_sfx", "d1", "sfx"}};
    Publish(lobby, true);
    Pass();
    EXPECT_THAT(LocalList(), HasSubstr(Format("<Digest>{0}</Digest>", Sha256Hex("screens"))));

    // Damaged after the pass: the lobby's bundles are opened only later, and a start without the pass checks nothing.
    GameOptionManager::CreateInstance()->isBundleLoads = true;
    AssetBundlesManager bundles;
    const auto open = [&] {
        bundles.UnloadLobbyAssets();
        const RoutineHandle handle = host->StartRoutine(bundles.LoadLobbyAssetAsync(host));
        RunUntil([&] { return !handle.IsRunning(); });
        stage.TakeProblems();  // The fixture's bytes are no bundles.
    };
    ASSERT_TRUE(SaveFile(Data() / "lobby_ui", "screEns"));
    open();
    EXPECT_THAT(Bundles(files.Fetched()), ElementsAre("lobby_ui", "lobby_fx", "lobby_etc", "lobby_sfx", "lobby_ui"));
    EXPECT_EQ(ReadFile(Data() / "lobby_ui"), "screens");

    // Whole, it is not fetched again; damaged on the server too, it is not put in place and is not opened.
    open();
    EXPECT_THAT(Bundles(files.Fetched()), testing::SizeIs(5));
    ASSERT_TRUE(SaveFile(Data() / "lobby_ui", "screEns"));
    files.Put("lobby_ui", "scrEens");
    const LogCapture log;
    open();
    EXPECT_THAT(Bundles(files.Fetched()), testing::SizeIs(6));
    EXPECT_EQ(ReadFile(Data() / "lobby_ui"), "screEns");
    EXPECT_TRUE(log.Contains("server's own copy of lobby_ui is damaged"));
    EXPECT_FALSE(log.Contains("lobby_ui cannot be read")) << "a damaged file was opened";
}

// A named pipe in a file's place waits for a writer when it is opened to read, and for a reader when it is opened to
// write. Each file of the bundles on the device, and a table that the game keeps, is set aside or fetched anew and
// never waited on. Each case runs in a child, so that one that waits fails rather than hangs; the file server stays
// in this process, which has made no transfer of its own.
TEST_F(BundlePass, AFileThatIsANamedPipeIsSetAsideOrFetchedAgainAndNeverWaitedOn) {
    using Kind = XmlDataDic::EType;
    const std::vector<Bundle> lobby = {{"lobby_ui", "d1", "screens"},
                                       {"lobby_fx", "d1", "sparks"},
                                       {"lobby_etc", "d1", "etc"},
                                       {"lobby_sfx", "d1", "sfx"}};
    Publish(lobby, true);
    GameOptionManager::CreateInstance()->isBundleLoads = true;
    const auto open = [&] {
        AssetBundlesManager bundles;
        const RoutineHandle handle = host->StartRoutine(bundles.LoadLobbyAssetAsync(host));
        RunUntil([&] { return !handle.IsRunning(); });
        return !handle.IsRunning();
    };
    const auto pass = [&] {
        updater = NewUpdater();
        Pass();
        return updater && updater->IsAssetBundleDownloadSucceed();
    };
    const struct {
        const char* pipe;
        std::function<bool()> read;
    } cases[] = {
        // Where a stopped download leaves its part.
        {".lobby_ui.download.part", [&] { return pass() && ReadFile(Data() / "lobby_ui") == "screens"; }},
        // Its digest cannot match: it is fetched again.
        {"lobby_ui", [&] { return open() && ReadFile(Data() / "lobby_ui") == "screens"; }},
        {"BundleList_new.xml",
         [&] { return open() && pass() && NewGameUpdater::XmlValidateCheck(Data() / "BundleList_new.xml"); }},
        // Its last good copy stands in.
        {"a_lib/kept.txt", [] { return XmlDataManager::LoadXmlData("kept", Kind::USER_DIRECTORY) != nullptr; }},
    };
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(XmlDataManager::SaveXmlData(XmlDataManager::CreateXmlData("kept", Kind::USER_DIRECTORY)));
    }
    for (const auto& each : cases) {
        SCOPED_TRACE(each.pipe);
        // What a pass leaves, written here: this process makes no transfer, whose worker a child would lack.
        ASSERT_TRUE(SaveFile(Data() / "BundleList_new.xml", ListOf(lobby, false, true)));
        for (const Bundle& bundle : lobby) ASSERT_TRUE(SaveFile(Data() / bundle.name, bundle.bytes));
        if (each.pipe == std::string_view(".lobby_ui.download.part")) std::filesystem::remove(Data() / "lobby_ui");

        PutNamedPipe(Data() / each.pipe);
        const PausedChild reader(each.read, 20s);
        EXPECT_TRUE(reader.Succeeded()) << "waited on the pipe, or read the wrong thing";
        EXPECT_FALSE(std::filesystem::is_fifo(Data() / each.pipe));
    }
}

TEST_F(BundlePass, AListThatNamesNoBundleDeletesNothingAndSaysSo) {
    const Ref<MessagePopUpUI> question = Question();
    Hold({{"common_xml", "d1", ""}, {"lobby_ui", "d1", ""}},
         {{"common_xml", "d1", "tables"}, {"lobby_ui", "d1", "screens"}});
    const std::string held = LocalList();
    Publish({});
    const LogCapture log;
    const RoutineHandle handle = Start();
    RunUntil([&] { return question->IsActiveInHierarchy(); });
    EXPECT_EQ(MessageOf(question), UIText("00764"));
    question->DoNo();
    RunUntil([&] { return !handle.IsRunning(); });

    EXPECT_EQ(ReadFile(Data() / "common_xml"), "tables");
    EXPECT_EQ(ReadFile(Data() / "lobby_ui"), "screens");
    EXPECT_EQ(LocalList(), held);
    EXPECT_TRUE(log.Contains("names no bundle"));
}

TEST(BundleList, TheCheckRefusesAllButBundleListsOfPlainNames) {
    GameStage stage;
    const std::filesystem::path file = NewGameUpdater::Path() / "list.xml";
    const struct {
        std::string text;
        bool isValid;
    } cases[] = {
        {ListOf({{"common_xml", "d", "x"}, {"BundleList_new.xml", "d", ""}}, true), true},
        {ListOf({{"common_xml", "d", "x"}}, false), true},  // A local list has no sizes.
        {"<BundleList/>", true},
        {"<BundleList><Bundle><BundleName>a</BundleName>", false},
        {"<html><body>Service unavailable</body></html>", false},
        {ListOf({{"../escape", "d", "x"}}, true), false},
        {ListOf({{"sub/file", "d", "x"}}, true), false},
        {ListOf({{"back\\slash", "d", "x"}}, true), false},
        {ListOf({{"..", "d", "x"}}, true), false},
        {ListOf({{".", "d", "x"}}, true), false},
        {ListOf({{"", "d", "x"}}, true), false},
        {ListOf({{"BundleList_server.xml", "d", "x"}}, true), false},
        {ListOf({{"line&#10;break", "d", "x"}}, true), false},
        {"<BundleList><Bundle><LastModified>d</LastModified></Bundle></BundleList>", false},
    };
    for (const auto& [text, isValid] : cases) {
        ASSERT_TRUE(SaveFile(file, text));
        EXPECT_EQ(NewGameUpdater::XmlValidateCheck(file), isValid) << text;
    }
    EXPECT_FALSE(NewGameUpdater::XmlValidateCheck(NewGameUpdater::Path() / "absent.xml"));
}

TEST(StartUpProgress, ALaterStepChangesTheTextAndEveryReportTheBar) {
    GameStage stage;
    const Ref<Object> holder = Object::Create("Updater");
    holder->SetActive(false);
    const Ref<NewGameUpdater> updater = holder->AddComponent<NewGameUpdater>();
    updater->updateProgressTxt = Object::Create("Text")->AddComponent<Label>();
    updater->updateProgressBar = Object::Create("Bar")->AddComponent<Image>();

    std::vector<std::pair<std::string, float>> shown;
    // Before the Common loading the bar has one step.
    for (const auto [value, step] : {std::pair(0.0f, 0), {0.5f, 0}, {0.0f, 1}, {0.25f, 0}, {0.0f, 2}, {0.0f, 7}}) {
        updater->OnUpdateProgress(value, step);
        shown.emplace_back(updater->updateProgressTxt->Text(), updater->updateProgressBar->FillAmount());
    }
    EXPECT_THAT(shown, ElementsAre(std::pair(UIText("00498"), 0.0f), std::pair(UIText("00498"), 0.5f),
                                   std::pair(UIText("00499"), 1.0f), std::pair(UIText("00499"), 0.25f),
                                   std::pair(UIText("00500"), 1.0f), std::pair(UIText("00501"), 1.0f)));
}

TEST(StartUpProgress, GivingUpShowsItsTextAndRemovesTheUpdaterAndTheExceptionIsRaisedAgain) {
    GameStage stage;
    for (const bool isRaising : {false, true}) {
        const Ref<Object> holder = Object::Create("Updater");
        const Ref<NewGameUpdater> updater = holder->AddComponent<NewGameUpdater>();
        updater->updateProgressTxt = Object::Create("Text")->AddComponent<Label>();
        const Ref<Label> text = updater->updateProgressTxt;
        if (isRaising) {
            EXPECT_THROW(updater->ReleaseWithCustomException(std::make_exception_ptr(std::runtime_error("lost"))),
                         std::runtime_error);
        } else {
            updater->Release("given up");
        }
        EXPECT_EQ(text->Text(), UIText("00204")) << isRaising;
        EXPECT_FALSE(updater->IsUpdateSucceed());
        stage.Frame();
        EXPECT_FALSE(holder) << isRaising;
    }
}

TEST(BundleList, TheSizeTextDropsTheRemainder) {
    EXPECT_EQ(NewGameUpdater::FileSizeText(1048576), "(File Size : 1MB)");
    EXPECT_EQ(NewGameUpdater::FileSizeText(1048575), "(File Size : 1023KB)");
    EXPECT_EQ(NewGameUpdater::FileSizeText(1024), "(File Size : 1KB)");
    EXPECT_EQ(NewGameUpdater::FileSizeText(1023), "(File Size : 1023B)");
}

}  // namespace
}  // namespace duelgate::test
