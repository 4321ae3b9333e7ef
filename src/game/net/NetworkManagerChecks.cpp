/*
 * Sends the hub's HTTP requests: the reachability check and the version request that precedes the
 * login connection. Both routines start a call with `StartGetResponse`, poll it until it is done
 * and take the text from `EndGetResponse`. The check hands its result to the packet queue, so the
 * callback runs when that is drained. The version answer fills `applicationVersion` and the block
 * notice, after which the login channel connects.
 */
#include "game/app/UIManager_Login.h"
#include "game/core/Crypto.h"
#include "game/core/DateHelper.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/LocaleManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/log/Log.h"
#include "platform/text/Json.h"

namespace duelgate {
namespace {

constexpr int kAndroid = 1;

// What the version label shows in place of a version.
constexpr const char* kRequestNotStarted = "-1";
constexpr const char* kVersionUnreadable = "-2";

ELanguageType NoticeLanguage() {
    const Ref<LocaleManager> locale = LocaleManager::Instance();
    return locale && locale->GetLocale() == "KR" ? ELanguageType::KOREAN : ELanguageType::ENGLISH;
}

std::optional<DateTime> ToLocal(DateTime utc) {
    return DateHelper::TryParseToDateTime(GlobalGameData::DateFormat, GlobalGameData::UtcToLocalTime(utc));
}

}  // namespace

std::optional<HttpCall> NetworkManager::StartGetResponse(std::string_view baseAddress, std::string_view path,
                                                         const Json& document, HttpMethod method) {
    if (baseAddress.empty()) {
        Log::Warning("There is no address to send \"{0}\" to.", path);
        return std::nullopt;
    }
    HttpRequest request{
        .url = std::string(baseAddress).append(path), .method = method, .contentType = "application/json"};
    // A GET ignores the document, so the reachability check passes an empty one.
    if (method == HttpMethod::Post) request.body = ToJson({{"packet", Crypto::Encrypt(document.Write())}});
    return HttpCall::Start(std::move(request));
}

// A failed response is logged, yet its body is still returned if it has one. For the reachability
// check, an error page therefore counts as an answer.
std::optional<std::string> NetworkManager::EndGetResponse(const HttpCall& call) {
    const HttpResponse& response = call.Response();
    if (!response.Succeeded()) Log::Warning(response.error);
    return response.body.empty() ? std::nullopt : std::optional(response.body);
}

void NetworkManager::NetworkReachableCheck(TextCallback callback) {
    StartRoutine(CheckReachable(std::move(callback)));
}

Routine NetworkManager::CheckReachable(TextCallback callback) {
    const auto call = StartGetResponse(LoadBalancerIPAddr(), "", {}, HttpMethod::Get);
    // `call` lives in the coroutine frame, so the reference stays valid while the routine waits.
    // Without an address there is no call, and "ERR_FAILED" is queued at once.
    if (call) co_await Until([&] { return call->IsDone(); });
    queue.Push({std::move(callback), call && EndGetResponse(*call) ? "SUCCEED" : "ERR_FAILED"});
}

Routine NetworkManager::Ready(float delaySeconds) {
    co_await Seconds(delaySeconds);
    co_await RequestApplicationVersion();
}

Routine NetworkManager::RequestApplicationVersion() {
    applicationVersion = 0;
    co_await NextFrame();

    const std::string address = ApplicationVersionIPAddr();
    const Json request = {{"targetLanguage", NoticeLanguage()}, {"targetOS", kAndroid}};
    UIManager_Login::SetProcessingStep("1");
    Log::Info("RequestApplicationVersion({0})", address);
    if (const auto call = StartGetResponse(address, "RequestApplicationVersion", request, HttpMethod::Post)) {
        co_await Until([&] { return call->IsDone(); });
        try {
            // An empty answer leaves the version at 0 and the label as it is. Unreadable text is
            // caught below, so that the login connection still starts.
            if (const auto text = EndGetResponse(*call)) ReadVersionAnswer(Json::Parse(Crypto::Decrypt2(*text)));
        } catch (const FormatError& error) {
            Log::Warning("The version answer is unreadable: {0}", error.what());
        }
    } else {
        UIManager_Login::SetVersionLabel(kRequestNotStarted);
    }
    LoginRequester()->Connect();
}

void NetworkManager::ReadVersionAnswer(const Json& answer) {
    const auto version = TryParse<double>(answer["Verison"].ToText());
    if (!version) return UIManager_Login::SetVersionLabel(kVersionUnreadable);
    applicationVersion = *version;
    IsBlock = answer.Get<bool>("IsBlock");
    // Without a block the title, body and dates keep their former values, so they mean something
    // only while `IsBlock` is set.
    if (!IsBlock) return;

    Title = answer["Title"].ToText();
    Body = answer["Body"].ToText();
    StartDate = answer.Get<DateTime>("StartDate");
    EndDate = answer.Get<DateTime>("EndDate");
    // Both dates are converted or neither: if one cannot be parsed, start and end stay in UTC
    // together instead of in different time zones.
    if (const auto start = ToLocal(StartDate), end = ToLocal(EndDate); start && end) {
        StartDate = *start;
        EndDate = *end;
    }
}

}  // namespace duelgate
