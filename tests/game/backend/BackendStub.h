#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/Json.h"
#include "support/LoopbackServer.h"
#include "support/ScopedSettings.h"

namespace duelgate::test {

/// A backend on the loopback that answers each command as the test says, and that the hub's addresses lead to.
class BackendStub {
public:
    /// What one request was, its envelope opened.
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        Json envelope;
        std::string packet;  ///< Deciphered.
        Json document;       ///< The packet read.
    };

    /// How to answer one request.
    struct Reply {
        std::string body;
        int status = 200;
        bool hangsUp = false;  ///< Closes the connection without an answer.
    };

    using Script = std::function<Reply(const Request&)>;

    BackendStub();

    /// From now on, and on every thread.
    void Respond(Script script);
    void RespondAll(std::string body) {
        Respond([body](const Request&) { return BackendStub::Reply{body}; });
    }

    std::vector<Request> Requests() const;

    /// The address of a path on the stub, as the fleet of a match server is given one.
    std::string Url(std::string_view path = "/") const { return server.Url(path); }

    /// Enciphered, as the backend sends a document.
    static std::string Enciphered(const Json& document);

private:
    Reply Serve(const std::string& raw);

    mutable std::mutex mutex;
    Script script;
    std::vector<Request> requests;
    LoopbackServer server;
    ScopedSettings settings;
};

}  // namespace duelgate::test
