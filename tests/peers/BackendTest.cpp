// The real local backend, duelgate-devserver, against `curl`, `openssl enc` and the Socket.IO client from npm, which
// node/client.js drives.
#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "support/Folders.h"
#include "support/OpenSsl.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The arguments for openssl enc: -K and -iv take hex, and -a -A write base64 without line breaks,
// which Phone needs because it sends an argument as part of one line. The default key is the
// game's own; a test passes another to make an envelope the backend cannot open.
std::vector<std::string> PayloadCipher(std::string_view key = Crypto::Key()) {
    return {"-aes-256-cbc", "-a", "-A", "-K", ToHex(key), "-iv", ToHex(Crypto::Iv())};
}

// With the key and IV given outright there is no salt, so the same text gives the same sealed text
// each time.
std::string Seal(std::string_view plain) {
    return OpenSslEnc("-e", PayloadCipher(), plain);
}

// For sealed answers. The backend's refusals come as plain ERR_ texts, so the tests compare those
// without unsealing them.
std::string Unseal(std::string_view sealed) {
    return OpenSslEnc("-d", PayloadCipher(), sealed);
}

/// The body of a command, as the game sends it.
std::string Envelope(const Json& request) {
    // The outer JSON stays readable; the request inside it is what gets sealed.
    return Json{{"packet", Seal(request.Write())}}.Write();
}

struct Answer {
    int status = 0;
    std::string body;
};

/// The test pack's bundles in the folder, without those that the test has put there.
std::filesystem::path BundlesIn(const TempFolder& folder) {
    // Files already there win over the pack's, so a test must write its own bundles before it
    // constructs the Backend.
    std::filesystem::copy(TestPackFolder() / "bundles", folder / "bundles",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    return folder / "bundles";
}

/// The program itself, on a free port, with a database, profiles and bundles of its own.
class Backend : public Process {
public:
    // BundlesIn runs while the arguments are built, so the bundles are in place before the program
    // starts. In the base initializer, port means the parameter, as the member does not exist yet.
    // The folder has to outlive the backend; the tests ensure it by declaring the folder first.
    explicit Backend(const TempFolder& folder, int port = FreePort())
        : Process(ProgramPath("duelgate-devserver"), {"--set", Format("backend.port={0}", port), "--set",
                                                      "devserver.database=" + (folder / "backend.sqlite").string(),
                                                      "--set", "devserver.bundles=" + BundlesIn(folder).string(),
                                                      "--set", "profiles.folder=" + (folder / "profiles").string()}),
          port(port) {
        // Waiting for this line keeps the first request from arriving before anyone listens on the
        // port.
        if (!ReadLineWith("listens on")) throw std::runtime_error("The backend did not start.\n" + Errors());
    }

    std::string Url(std::string_view path = "") const { return Format("http://127.0.0.1:{0}{1}", port, path); }

    /// What curl gets, with these further arguments.
    Answer Curl(std::string_view path, std::vector<std::string> arguments = {}) const {
        // The body goes to a file, so that standard output holds nothing but the status code from
        // -w, which atoi then reads. If curl leaves no file, the body counts as empty.
        const TempFolder scratch;
        arguments.insert(arguments.end(), {"-s", "-o", scratch / "body", "-w", "%{http_code}", Url(path)});
        const Process curl("curl", arguments);
        // Without -f, curl exits with 0 on a 400 or 404 too, so this catches failed transfers and
        // leaves the status to the caller.
        EXPECT_EQ(curl.Wait(), 0) << curl.Errors();
        return {std::atoi(curl.Output().c_str()), ReadFile(scratch / "body").value_or("")};
    }

    Answer Post(std::string_view command, std::string_view body) const {
        // The body travels by file because two megabytes do not fit into a command-line argument,
        // and --data-binary sends its bytes unchanged. The scratch folder may go on return, since
        // Curl has waited for the process to end.
        const TempFolder scratch;
        return Curl(Format("/cluster/{0}", command), {"--data-binary", "@" + scratch.Write("body", body).string(), "-H",
                                                      "Content-Type: application/json"});
    }

    Answer Command(std::string_view command, const Json& request) const { return Post(command, Envelope(request)); }

private:
    int port;
};

/// A player's Socket.IO connection, made by the npm client.
class Phone : public Process {
public:
    explicit Phone(const Backend& backend)
        : Process("node", {(SourceFolder() / "tests/peers/node/client.js").string(), backend.Url("/")}) {
        const auto line = ReadLine();
        if (line != "connected") throw std::runtime_error("The client did not connect.\n" + Output() + Errors());
    }

    /// The argument of the next such event.
    std::string Ask(std::string_view event, std::string_view argument, std::string_view result) {
        // One line out, one line back: after "got SignInToGuestResult ERR_DB" the caller gets
        // "ERR_DB". A missing answer becomes a text of its own, which fails the caller's
        // comparison instead of throwing.
        WriteLine(Format("emit {0} {1}", event, argument));
        const std::string label = Format("got {0} ", result);
        const auto line = ReadLineWith(label);
        return line ? line->substr(line->find(label) + label.size()) : "no answer";
    }

    // Seals the question but returns the answer raw, because a refusal is plain text and a good
    // answer is for the caller to unseal.
    std::string AskSealed(std::string_view event, const Json& payload, std::string_view result) {
        return Ask(event, Seal(payload.Write()), result);
    }
};

struct Player {
    std::string id;
    std::string deviceId;
    std::string token;
};

/// A guest's sign-up and log-in, as the game makes them.
Player SignUp(Phone& phone) {
    // Two round trips: the first yields the id, the second trades that id for a token. Both must
    // name the same device, as a log-in from a device not bound to the id is refused.
    Player player{.deviceId = NewGuid()};
    const std::string sealedId = phone.AskSealed(
        "RequestSignInToGuest", {{"DeviceID", player.deviceId}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}},
        "SignInToGuestResult");
    player.id = Unseal(sealedId);
    const std::string answer =
        phone.AskSealed("RequestLogInToGUID", {{"ID", player.id}, {"utcOffset", 0}, {"DeviceID", player.deviceId}},
                        "LogInToGUIDResult");
    // An answer that is no JSON falls back to an empty document here, and the check below prints
    // the raw answer.
    player.token = Json::TryParse(Unseal(answer)).value_or(Json())["token"].ToText();
    EXPECT_FALSE(player.token.empty()) << answer;
    return player;
}

TEST(peer, backend) {
    const TempFolder folder;
    const Backend backend(folder);
    const Answer reachable = backend.Curl("/cluster/");
    EXPECT_EQ(reachable.status, 200);
    EXPECT_NE(reachable.body, "");

    Phone annsPhone(backend);
    Phone bobsPhone(backend);
    const Player ann = SignUp(annsPhone);
    const Player bob = SignUp(bobsPhone);
    // With equal ids, the trials of one player's token on the other's account would prove nothing.
    ASSERT_NE(ann.id, bob.id);

    // A command for oneself goes through with one's own token only.
    const Answer own = backend.Command("RequestGetUserRanking", {{"ID", ann.id}, {"token", ann.token}});
    EXPECT_EQ(own.status, 200);
    EXPECT_THAT(Unseal(own.body), Not(StartsWith("ERR")));
    // Another player's genuine token, a null one, none at all and an invented one: all get the
    // same plain refusal.
    for (const Json& request : {Json{{"ID", ann.id}, {"token", bob.token}}, Json{{"ID", ann.id}, {"token", Json()}},
                                Json{{"ID", ann.id}}, Json{{"ID", ann.id}, {"token", "made-up"}}}) {
        EXPECT_EQ(backend.Command("RequestGetUserRanking", request).body, "ERR_INVALID_TOKEN") << request.Write();
    }

    // An id alone, or with a device that is not bound to it, logs nobody in; nor does another's token reconnect.
    Phone stranger(backend);
    EXPECT_EQ(stranger.AskSealed("RequestLogInToGUID", {{"ID", ann.id}, {"utcOffset", 0}, {"DeviceID", bob.deviceId}},
                                 "LogInToGUIDResult"),
              "ERR_DB");
    EXPECT_EQ(stranger.AskSealed("RequestLogInToGUID", {{"ID", ann.id}, {"utcOffset", 0}}, "LogInToGUIDResult"),
              "ERR_DB");
    EXPECT_EQ(stranger.AskSealed("RequestReconnect", {{"ID", ann.id}, {"token", bob.token}}, "ReconnectResult"),
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(stranger.AskSealed("RequestReconnect", {{"ID", ann.id}}, "ReconnectResult"), "ERR_INVALID_TOKEN");
    // Ann's own token still works after the stranger's attempts, so these have not spoilt her
    // session.
    EXPECT_EQ(annsPhone.AskSealed("RequestReconnect", {{"ID", ann.id}, {"token", ann.token}}, "ReconnectResult"),
              "SUCCEED");
}

TEST(peer, backendRefusesMalformedEnvelopes) {
    const TempFolder folder;
    const Backend backend(folder);
    const Json request{{"ID", "someone"}, {"token", Json()}};
    // 32 bytes, the length of an AES-256 key, so this envelope is well formed and just sealed with
    // the wrong key.
    const std::string foreignKey(32, 'k');
    // The bodies fail at ever deeper layers: the outer JSON, its shape, the base64, the cipher,
    // the JSON inside and its shape. "sixteen letters." is exactly one AES block, so its length
    // alone does not give it away.
    const std::vector<std::string> bodies = {
        "",
        "not json",
        R"(["packet"])",
        R"({"packet":"!!! not base64"})",
        Json{{"packet", ToBase64("sixteen letters.")}}.Write(),
        Json{{"packet", Seal("not json")}}.Write(),
        Json{{"packet", Seal("[1,2]")}}.Write(),
        Json{{"packet", OpenSslEnc("-e", PayloadCipher(foreignKey), request.Write())}}.Write(),
    };
    for (const std::string& body : bodies) {
        const Answer answer = backend.Post("RequestGetValidUser", body);
        EXPECT_EQ(answer.status, 400) << body;
        EXPECT_EQ(answer.body, "ERR_INVALID_PACKET") << body;
    }
    // Here the envelope is good and the command unknown, so just the error prefix is expected.
    EXPECT_THAT(backend.Post("NoSuchCommand", Envelope(request)).body, StartsWith("ERR_"));

    // A body beyond the limit is refused before it is read.
    EXPECT_EQ(backend.Post("RequestGetValidUser", std::string(2 << 20, 'x')).status, 413);

    // So is an event in a bad envelope, and a message beyond the limit ends the connection.
    Phone visitor(backend);
    EXPECT_THAT(visitor.Ask("RequestLogInToGUID", "!!!", "LogInToGUIDResult"), StartsWith("ERR_"));
    EXPECT_THAT(visitor.Ask("RequestLogInToGUID", Seal("not json"), "LogInToGUIDResult"), StartsWith("ERR_"));
    // 2 << 20 is 2,097,152 characters. WriteLine takes the place of Ask because no event answers
    // this: the client reports the end of its connection with "left ". The backend itself must go
    // on serving others.
    visitor.WriteLine("emit RequestLogInToGUID " + std::string(2 << 20, 'x'));
    EXPECT_TRUE(visitor.ReadLineWith("left "));
    EXPECT_EQ(backend.Curl("/cluster/").status, 200);
}

TEST(peer, backendServesOnlyItsBundles) {
    const TempFolder folder;
    // Random bytes would show up any text conversion on the way, and their number must reappear as
    // the FileSize in the list.
    const std::string bytes = SecureRandomBytes(300'000);
    folder.Write("bundles/common_ui", bytes);
    // It lies beside the bundles folder, so a single step upwards would reach it.
    folder.Write("secret.txt", "not for players");
    const Backend backend(folder);

    const Answer bundle = backend.Curl("/fileserver/DEV/Android/common_ui");
    EXPECT_EQ(bundle.status, 200);
    // Compared inside EXPECT_TRUE, so that a failure does not print 300,000 binary bytes.
    EXPECT_TRUE(bundle.body == bytes);
    const Answer list = backend.Curl("/fileserver/DEV/Android/BundleList_server.xml");
    EXPECT_THAT(list.body, HasSubstr("<BundleName>common_ui</BundleName>"));
    EXPECT_THAT(list.body, HasSubstr("<FileSize>300000</FileSize>"));

    // Steps upwards in plain and percent-encoded form, an absolute path behind an encoded slash,
    // the folder itself, and a real bundle's name followed by a zero byte.
    for (const std::string& path : std::vector<std::string>{
             "/fileserver/DEV/Android/../secret.txt", "/fileserver/DEV/Android/%2e%2e/secret.txt",
             "/fileserver/DEV/Android/..%2fsecret.txt",
             "/fileserver/DEV/Android/%2F" + (folder / "secret.txt").string(), "/fileserver/DEV/Android/",
             "/fileserver/DEV/Android/.", "/fileserver/DEV/Android/common_ui%00.txt"}) {
        // Without --path-as-is, curl would resolve the dots itself and the backend would never see
        // them.
        const Answer answer = backend.Curl(path, {"--path-as-is"});
        EXPECT_THAT(answer.status, testing::AnyOf(400, 404)) << path;
        EXPECT_THAT(answer.body, Not(HasSubstr("not for players"))) << path;
    }
}

}  // namespace
}  // namespace duelgate::test
