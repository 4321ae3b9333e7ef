/*
 * Sends the backend broken envelopes, unknown commands, odd file names and damaged bundle folders,
 * and checks the status word, HTTP status, log line or startup error that comes back. The
 * Envelopes tests call the backend object inside the test process and lay out its bundles under
 * the fixture's folder. The BundleFolder tests mostly run the duelgate-devserver program itself,
 * since they look at its exit, its error text and its answers over HTTP. What ties the bundle
 * tests together is SHA256SUMS: it names the bundles that must be there at the start and supplies
 * the digests that the bundle list passes on.
 */
#include <stop_token>
#include <thread>

#include <gmock/gmock.h>

#include "devserver/BackendHome.h"
#include "devserver/BundleFiles.h"
#include "devserver/LocalBackend.h"
#include "platform/crypto/Digest.h"
#include "platform/http/HttpCall.h"
#include "platform/storage/Files.h"
#include "platform/text/Text.h"
#include "platform/text/Xml.h"
#include "support/Folders.h"
#include "support/FreePort.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

class Envelopes : public LocalBackend {
protected:
    // Passes the body on exactly as given, so that a test can send one that is no envelope at all.
    // The request is built by hand and handed straight to OnRequest, without a socket.
    devserver::HttpAnswer PostBody(std::string_view command, std::string body) {
        return backend->OnRequest({"POST", "/cluster/" + std::string(command), "", std::move(body), "127.0.0.1"});
    }
};

// The cases fail one layer further in each time: the body, its JSON, the packet key, the packet's
// type, its base64, its cipher, and last the text inside, which is sealed properly but is an
// array. One status word answers them all, so the reply does not tell the layers apart.
TEST_F(Envelopes, AMalformedRequestGetsAStatusWordAndALogLine) {
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"an empty body", ""},
        {"no JSON", "packet"},
        {"no packet", R"({"ID": "x"})"},
        {"a packet that is no text", R"({"packet": 12})"},
        {"a packet that is no base64", R"({"packet": "%%%"})"},
        {"a packet under another key", R"({"packet": "AAAAAAAAAAAAAAAAAAAAAA=="})"},
        {"a sealed text that is no object", Json{{"packet", devserver::Envelope::Seal("[1, 2]")}}.Write()},
    };
    for (const auto& each : cases) {
        // A new capture for each case, so that a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        const auto answer = PostBody("RequestUserCash", each.body);
        EXPECT_EQ(answer.status, 400) << each.what;
        EXPECT_EQ(answer.body, "ERR_INVALID_PACKET") << each.what;
        EXPECT_TRUE(log.Contains("bad envelope")) << each.what;
    }
}

TEST_F(Envelopes, AnUnknownCommandOrAMissingKeyGetsAStatusWord) {
    EXPECT_EQ(Post("RequestNothing", {{"ID", "x"}}).body, "ERR_UNKNOWN_COMMAND");
    EXPECT_EQ(Get("/somewhere").body, "ERR_NOT_FOUND");
    // Anyone may ask for the match rules, but not without their name.
    EXPECT_EQ(Post("Ingame/GetGameSettingData", {{"token", nullptr}}).body, "ERR_INVALID_PACKET");
    // The ID is present here but is an array, and a key of the wrong type is answered like one
    // that is missing.
    EXPECT_EQ(Post("RequestGetValidUser", {{"ID", Json::Array()}, {"token", nullptr}}).body, "ERR_INVALID_PACKET");
    EXPECT_FALSE(Get("/cluster/").body.empty());

    const Player player = NewPlayer("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    // The token is a real one from here on, so the refusals come from the other keys: first no ID,
    // then no nickname.
    EXPECT_EQ(Post("RequestUserCash", {{"token", player.token}}).body, "ERR_INVALID_PACKET");
    EXPECT_EQ(Post("RequestSetUserNickname", {{"ID", player.id}, {"token", player.token}}).body, "ERR_INVALID_PACKET");
    EXPECT_EQ(
        Post("RequestSetPushOption", {{"ID", player.id}, {"PushType", 3}, {"Value", true}, {"token", player.token}})
            .body,
        "ERR_INVALID_PACKET");
}

TEST_F(Envelopes, AChannelEventInABadEnvelopeIsAnsweredAndLogged) {
    const devserver::ChannelId channel = Connect();
    LogCapture log;
    // Whatever connecting has sent is dropped, so that the one message counted below is the answer
    // to the bad envelope.
    output.messages.clear();
    backend->OnChannelEvent(channel, "RequestSignInToGuest", "not enciphered");
    ASSERT_EQ(output.messages.size(), 1u);
    EXPECT_EQ(output.messages[0].argument, "ERR_DB");
    EXPECT_TRUE(log.Contains("bad envelope"));

    backend->OnChannelEvent(channel, "RequestNothing", std::nullopt);
    EXPECT_TRUE(log.Contains("no channel event RequestNothing"));
    // An event that exists but comes without its argument is answered with a status word, unlike
    // the bad envelope above, which gets ERR_DB.
    EXPECT_EQ(Send(channel, "RequestLogInToGUID").argument, "ERR_MISMATCH_KEY");
}

TEST_F(Envelopes, TheFileServerGivesOnlyTheFilesThatItsListNames) {
    folder.Write("bundles/common_ui", "12345");
    folder.Write("bundles/lobby_ui", "1234567");
    // This file and the two dot files below exist on disk, so a 404 for them is a refusal and not
    // a file that was not found.
    folder.Write("secret.txt", "no");
    // A pack still being written, under the name that it has until it is whole.
    folder.Write("bundles/.saving-41-1", "123");
    folder.Write("bundles/.hidden", "no");

    const auto bundle = Get("/fileserver/DEV/Android/common_ui");
    EXPECT_EQ(bundle.status, 200);
    // The answer carries the path of the file, not its bytes, so the test compares paths.
    EXPECT_EQ(bundle.file, folder / "bundles/common_ui");
    for (const char* name : {"../secret.txt", "..", ".", "", "sub/common_ui", "/etc/passwd", "common_ui\n", "missing",
                             ".saving-41-1", ".hidden"}) {
        const auto refused = Get("/fileserver/DEV/Android/" + std::string(name));
        EXPECT_EQ(refused.status, 404) << name;
        // The status alone would not do: an answer that still carried a path could lead to the
        // file being sent.
        EXPECT_FALSE(refused.file) << name;
    }
}

TEST_F(Envelopes, TheBundleListNamesEachFileWithItsDateAndSize) {
    folder.Write("bundles/common_ui", "12345");
    folder.Write("bundles/lobby_ui", "1234567");
    // Neither a pack being written nor a file that the file server would not give.
    folder.Write("bundles/.saving-41-1", "123");
    // Write returns the path that it wrote, which becomes the link's target. The target lies
    // outside the bundle folder, so listing the link would offer a file from elsewhere.
    std::filesystem::create_symlink(folder.Write("secret.txt", "no"), folder / "bundles/secret");
    // The list is served under two names, and both must give the same entries.
    for (const auto& name : {devserver::BundleFiles::kListName, devserver::BundleFiles::kListCopyName}) {
        const XmlDocument list = XmlDocument::Parse(Get("/fileserver/DEV/Android/" + std::string(name)).body);
        ASSERT_TRUE(list.root);
        EXPECT_EQ(list.root->name, "BundleList");
        std::vector<std::pair<std::string, std::string>> entries;
        for (const XmlElement& bundle : list.root->children) {
            EXPECT_EQ(bundle.name, "Bundle");
            EXPECT_FALSE(bundle.Child("LastModified")->text.empty());
            entries.emplace_back(bundle.Child("BundleName")->text, bundle.Child("FileSize")->text);
        }
        // ElementsAre allows no extra entry and fixes the order, so a listed dot file or link
        // would fail here. The sizes are in bytes: 5 for "12345" and 7 for "1234567".
        EXPECT_THAT(entries, ElementsAre(std::pair{"common_ui", "5"}, std::pair{"lobby_ui", "7"}));
    }
}

TEST_F(Envelopes, TheListGivesThePackersDigestOfEachBundleAndTheFolderIsRefusedWithoutItsBundles) {
    const auto bundles = folder / "bundles";
    std::filesystem::create_directories(bundles);
    // Turns the exception of CheckFolder into its text; an empty string means that the folder was
    // accepted.
    const auto refusal = [&]() -> std::string {
        try {
            devserver::BundleFiles::CheckFolder(bundles);
            return "";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    };
    EXPECT_THAT(refusal(), testing::HasSubstr("holds no SHA256SUMS")) << "an empty folder";

    folder.Write("bundles/common_ui", "12345");
    // The list names three bundles while only common_ui is on disk, hence the "lacks 2" below. The
    // digests are taken from the contents as packed, which lets the test put a different lobby_sfx
    // beside them.
    folder.Write("bundles/SHA256SUMS", Sha256Hex("12345") + "  common_ui\n" + Sha256Hex("tables") + "  common_xml\n" +
                                           Sha256Hex("sounds") + "  lobby_sfx\n");
    EXPECT_THAT(refusal(), testing::HasSubstr("lacks 2 of the bundles that its list needs: common_xml, lobby_sfx"));
    folder.Write("bundles/common_xml", "tables");
    // A copy damaged since the packing is still served, and the game tells it by the packer's digest.
    folder.Write("bundles/lobby_sfx", "sounds, damaged");
    // The damaged lobby_sfx passes: the check asks whether the named bundles are there, not
    // whether they match their digests.
    EXPECT_EQ(refusal(), "");

    const XmlDocument list = XmlDocument::Parse(Get("/fileserver/DEV/Android/BundleList_new.xml").body);
    std::vector<std::pair<std::string, std::string>> digests;
    for (const XmlElement& bundle : list.root->children) {
        digests.emplace_back(bundle.Child("BundleName")->text, bundle.Child("Digest")->text);
    }
    // The digest of lobby_sfx is that of "sounds", though the file now holds "sounds, damaged". A
    // digest worked out from the served copy would match the damage and hide it.
    EXPECT_THAT(digests,
                ElementsAre(std::pair{"common_ui", Sha256Hex("12345")}, std::pair{"common_xml", Sha256Hex("tables")},
                            std::pair{"lobby_sfx", Sha256Hex("sounds")}));
    // The packer's list lies among the bundles under a plain name, yet it is not served as one.
    EXPECT_EQ(Get("/fileserver/DEV/Android/SHA256SUMS").status, 404);
}

/// What the real backend started on the bundle folder says as it refuses to start: a refusal comes before it listens,
/// and one that serves has not refused.
std::string RefusalOn(const TempFolder& folder, const std::filesystem::path& bundles) {
    // The port is a free one, and the database and profiles lie in the test's own folder, so a run
    // does not touch another backend's data.
    const Process backend(
        ProgramPath("duelgate-devserver"),
        {"--set", Format("backend.port={0}", FreePort()), "--set",
         "devserver.database=" + (folder / "backend.sqlite").string(), "--set", "devserver.bundles=" + bundles.string(),
         "--set", "profiles.folder=" + (folder / "profiles").string()});
    // Waiting for the exit comes before reading the errors, so that the text is complete.
    EXPECT_EQ(backend.Wait(std::chrono::seconds(10)), 1) << bundles;
    return backend.Errors();
}

TEST(BundleFolder, TheBackendRefusesToStartWithoutTheBundlesThatItsListNames) {
    const TempFolder folder;
    std::filesystem::copy(TestPackFolder() / "bundles", folder / "bundles", std::filesystem::copy_options::recursive);
    // Both copies are made before common_xml is removed below; made later, they would lack it too,
    // and the pipe cases would no longer test the pipe alone.
    std::filesystem::copy(folder / "bundles", folder / "piped-list", std::filesystem::copy_options::recursive);
    std::filesystem::copy(folder / "bundles", folder / "piped-bundle", std::filesystem::copy_options::recursive);
    std::filesystem::remove(folder / "bundles/common_xml");
    std::filesystem::create_directory(folder / "empty");
    // A named pipe, which a read would wait on, is no file either.
    PutNamedPipe(folder / "piped-list/SHA256SUMS");
    PutNamedPipe(folder / "piped-bundle/common_xml");
    // The folder "missing" is never created. The colon before common_xml and the full stop after
    // it show that it is the only bundle named as lacking.
    const struct {
        const char* bundles;
        const char* says;
    } cases[] = {{"missing", "holds no SHA256SUMS"},
                 {"empty", "holds no SHA256SUMS"},
                 {"bundles", ": common_xml."},
                 {"piped-list", "holds no SHA256SUMS"},
                 {"piped-bundle", ": common_xml."}};
    for (const auto& [bundles, says] : cases) {
        const std::string refusal = RefusalOn(folder, folder / bundles);
        EXPECT_THAT(refusal, testing::HasSubstr((folder / bundles).string())) << bundles;
        EXPECT_THAT(refusal, testing::HasSubstr(says)) << bundles;
    }
}

// One line of the packer's list that is not a digest and a bundle's name would leave that bundle without its digest,
// or with one that no copy matches, and the game would call the server's copy damaged: the backend names the line.
TEST(BundleFolder, TheBackendRefusesToStartOnAListWithAMalformedLineAndSaysWhichAndWhy) {
    const TempFolder folder;
    const auto bundles = folder / "bundles";
    std::filesystem::copy(TestPackFolder() / "bundles", bundles, std::filesystem::copy_options::recursive);
    const std::string sums = ReadFile(bundles / "SHA256SUMS").value();
    const std::vector<std::string> lines = Text::Split(sums, '\n');
    // The cases all replace this line, so the test stops here if the pack's second line is another
    // bundle's.
    ASSERT_THAT(lines.at(1), testing::EndsWith("  common_etc"));
    const std::string digest = lines[1].substr(0, 64);
    // The first digest is one digit short; the second has 64 characters, but g is no hexadecimal
    // digit. The star stands where the second space belongs. The carriage return and the slash
    // come after a good digest and two spaces, so they count as part of the name and spoil that
    // instead.
    const struct {
        std::string line;
        const char* says;
    } cases[] = {
        {digest.substr(0, 63) + "  common_etc", "its digest is not 64 hexadecimal digits"},
        {digest.substr(0, 63) + "g  common_etc", "its digest is not 64 hexadecimal digits"},
        {digest + " *common_etc", "it is not a digest, two spaces and a bundle's name"},
        {"common_etc", "it is not a digest, two spaces and a bundle's name"},
        {digest + "  common_etc\r", "its name is no plain file name"},
        {digest + "  bundles/common_etc", "its name is no plain file name"},
    };
    for (const auto& [line, says] : cases) {
        std::vector<std::string> changed = lines;
        changed[1] = line;
        ASSERT_TRUE(SaveFile(bundles / "SHA256SUMS", Text::Join(changed, "\n")));
        EXPECT_THAT(RefusalOn(folder, bundles), testing::HasSubstr(Format("Line 2 of {0} is malformed: {1}.",
                                                                          (bundles / "SHA256SUMS").string(), says)))
            << line;
    }
    // Blank lines say nothing, nor does a digest in capitals, which the game reads as well.
    std::vector<std::string> kept = lines;
    kept[1] = Text::ToUpper(digest) + "  common_etc";
    ASSERT_TRUE(SaveFile(bundles / "SHA256SUMS", "\n" + Text::Join(kept, "\n") + "\n"));
    EXPECT_NO_THROW(devserver::BundleFiles::CheckFolder(bundles));
}

// What the backend reads as it serves, put in a named pipe's place, which a read would wait on: a bundle swapped with a
// pipe again and again, so that some requests find the file and then open the pipe, and the packer's list. Every
// request is answered.
TEST(BundleFolder, AFileThatBecomesANamedPipeWhileTheBackendServesHoldsUpNoAnswer) {
    namespace fs = std::filesystem;
    const BackendHome home;
    Process backend(ProgramPath("duelgate-devserver"), home.settings, {.workingFolder = home.folder.Path()});
    // Requests may start only once the backend listens, so the test waits for the line that says
    // so.
    ASSERT_TRUE(backend.ReadLineWith("listens on")) << backend.Errors();
    const fs::path bundles = home.folder / "bundles";
    const auto get = [&](std::string_view name) {
        const HttpCall call = HttpCall::Start(
            HttpRequest::Get(Format("{0}fileserver/DEV/Android/{1}", home.Url(), name), std::chrono::seconds(10)));
        EXPECT_TRUE(WaitFor([&] { return call.IsDone(); }));
        return call.Response().status;
    };

    // Read before the swapping starts, since the file at this path is about to be replaced again
    // and again.
    const std::string bundle = ReadFile(bundles / "common_etc").value();
    // File and pipe are each made outside the bundle folder and then renamed over common_etc. A
    // rename replaces its target in one step, so a request finds a whole bundle or a pipe, never a
    // gap or a half-written file. The thread is declared after all that it captures, so if an
    // assertion returns early it is stopped and joined before they are destroyed.
    std::jthread swapper([&](const std::stop_token& stop) {
        for (int round = 0; !stop.stop_requested(); ++round) {
            fs::rename(home.folder.Write(Format("whole-{0}", round), bundle), bundles / "common_etc");
            const fs::path pipe = home.folder / Format("pipe-{0}", round);
            PutNamedPipe(pipe);
            fs::rename(pipe, bundles / "common_etc");
        }
    });
    // Until the backend has opened a pipe in the bundle's place, which a few hundred requests do.
    const auto hasOpenedAPipe = [&] { return Text::Contains(backend.Errors(), "common_etc: it is a named pipe"); };
    int requests = 0;
    // The error output is looked at only before every hundredth request, at 0, 100, 200 and so on.
    // The limit of 100,000 ends the loop if the race never happens, and the check after it then
    // fails.
    for (; requests < 100'000 && (requests % 100 != 0 || !hasOpenedAPipe()); ++requests) {
        // 200 is the answer when the bundle was in place and 404 when the pipe was; a request that
        // hangs gives neither.
        const int status = get("common_etc");
        ASSERT_TRUE(status == 200 || status == 404) << "request " << requests << ": " << status;
    }
    swapper.request_stop();
    // The thread looks at the stop request only between rounds, and a round ends by putting the
    // pipe in place, so common_etc is a pipe from here on.
    swapper.join();
    EXPECT_TRUE(hasOpenedAPipe()) << requests << " requests";

    const std::string sums = ReadFile(bundles / "SHA256SUMS").value();
    PutNamedPipe(bundles / "SHA256SUMS");
    // The list must still be answered with both its digests' source and one of its bundles being
    // pipes.
    EXPECT_EQ(get("BundleList_new.xml"), 200);
    // The pipe is removed first, so that the list is put back as a plain file and not written into
    // the pipe.
    fs::remove(bundles / "SHA256SUMS");
    ASSERT_TRUE(SaveFile(bundles / "SHA256SUMS", sums));
    EXPECT_TRUE(backend.IsRunning());
}

TEST_F(Envelopes, OnlyABundleThatIsWrittenAgainChangesItsDate) {
    folder.Write("bundles/common_ui", "12345");
    folder.Write("bundles/lobby_ui", "1234567");
    const auto dates = [&] {
        std::vector<std::string> stamps;
        const XmlDocument list = XmlDocument::Parse(Get("/fileserver/DEV/Android/BundleList_new.xml").body);
        for (const XmlElement& bundle : list.root->children) stamps.push_back(bundle.Child("LastModified")->text);
        return stamps;
    };
    const auto before = dates();
    // The dates are read by index below, common_ui at 0 and lobby_ui at 1.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_TRUE(DateTime::TryParse(before[0])) << before[0];

    // The new content is as long as the old, so the size cannot give the change away.
    const auto file = folder.Write("bundles/common_ui", "54321");
    // Both writes may fall within the same second, so the time is moved on by two, enough to show
    // even in a date kept to whole seconds.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    const auto after = dates();
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
}

}  // namespace
}  // namespace duelgate::test
