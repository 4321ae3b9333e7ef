#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "devserver/Envelope.h"
#include "platform/realtime/SocketIoClient.h"
#include "platform/text/Json.h"

namespace duelgate::test {

/// One player on a real backend's channel, signed in as a new guest of its device by the events that the game's login
/// sends.
struct ChannelGuest {
    ChannelGuest(const std::string& url, std::string deviceId)
        : device(std::move(deviceId)), client(url, {.connectTimeout = std::chrono::seconds(60)}) {
        client.On("SignInToGuestResult", [this](const std::optional<std::string>& argument) {
            Set(id, argument ? devserver::Envelope::Open(*argument).value_or("") : "");
            client.Emit("RequestLogInToGUID",
                        devserver::Envelope::SealJson(Json{{"ID", Get(id)}, {"utcOffset", 0}, {"DeviceID", device}}));
        });
        client.On("LogInToGUIDResult", [this](const std::optional<std::string>& argument) {
            const std::string plain = argument ? devserver::Envelope::Open(*argument).value_or("") : "";
            Set(token, plain.empty() ? "" : Json::Parse(plain).GetOr("token", ""));
            isSignedIn = true;
        });
        client.OnConnect([this] {
            client.Emit("RequestSignInToGuest",
                        devserver::Envelope::SealJson(
                            Json{{"DeviceID", device}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}}));
        });
        client.Connect();
    }

    void Set(std::string& field, std::string value) {
        const std::scoped_lock lock(fieldsLock);
        field = std::move(value);
    }
    std::string Get(const std::string& field) {
        const std::scoped_lock lock(fieldsLock);
        return field;
    }

    const std::string device;
    std::mutex fieldsLock;
    std::string id;
    std::string token;
    std::atomic<bool> isSignedIn = false;
    // Last, so that it goes first, and no handler of its runs on the fields after they are gone.
    SocketIoClient client;
};

}  // namespace duelgate::test
