/*
 * Turns each raw HTTP request on the loopback into a recorded Request and answers it with what the
 * current script returns. The server's callback runs beside the test, so the script and the
 * recorded requests are shared under one mutex. The settings are built from the server's own
 * address, so the server has to be constructed first.
 */
#include "game/backend/BackendStub.h"

#include "game/core/Crypto.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

std::string PortOf(const std::string& url) {
    const size_t colon = url.rfind(':');
    return url.substr(colon + 1, url.find('/', colon) - colon - 1);
}

}  // namespace

BackendStub::BackendStub()
    : server([this](const LoopbackServer::Exchange& exchange) {
          const BackendStub::Reply answer = Serve(exchange.request);
          if (answer.hangsUp) return false;
          exchange.send(Format("HTTP/1.1 {0} X\r\nContent-Length: {1}\r\nConnection: close\r\n\r\n{2}", answer.status,
                               answer.body.size(), answer.body));
          return false;
      }),
      settings("backend: {host: 127.0.0.1, port: " + PortOf(server.Url()) + "}") {
    RespondAll("SUCCEED");
}

void BackendStub::Respond(Script next) {
    const std::scoped_lock lock(mutex);
    script = std::move(next);
}

std::vector<BackendStub::Request> BackendStub::Requests() const {
    const std::scoped_lock lock(mutex);
    return requests;
}

std::string BackendStub::Enciphered(const Json& document) {
    return Crypto::Encrypt(document.Write());
}

BackendStub::Reply BackendStub::Serve(const std::string& raw) {
    Request request;
    const size_t space = raw.find(' ');
    request.method = raw.substr(0, space);
    request.path = raw.substr(space + 1, raw.find(' ', space + 1) - space - 1);
    const size_t bodyStart = raw.find("\r\n\r\n");
    request.body = raw.substr(bodyStart + 4);
    // A body that is no JSON is still recorded, with envelope, packet and document left at their
    // defaults.
    if (const auto envelope = Json::TryParse(request.body)) {
        request.envelope = *envelope;
        request.packet = Crypto::Decrypt2(envelope->Get<std::string>("packet"));
        if (const auto document = Json::TryParse(request.packet)) request.document = *document;
    }
    // The script is copied under the lock but run outside it, so it may itself call Requests or
    // Respond without a deadlock.
    Script answer;
    {
        const std::scoped_lock lock(mutex);
        requests.push_back(request);
        answer = script;
    }
    return answer(request);
}

}  // namespace duelgate::test
