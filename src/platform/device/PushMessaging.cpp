#include "platform/device/PushMessaging.h"

#include <thread>

#include "platform/crypto/Digest.h"
#include "platform/log/Log.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

namespace duelgate {

void PushMessaging::Subscribe(TokenHandler onToken, MessageHandler /*onMessage*/) {
    if (Settings::GetText("device.push.token", "profile") == "none" || !Profile::IsOpen()) {
        Log::Info("PushMessaging : no token will arrive");
        return;
    }
    std::string token = "desktop-" + Sha256Hex("push:" + Profile::DeviceId());
    std::thread([token = std::move(token), onToken = std::move(onToken)] {
        if (onToken) onToken(token);
    }).detach();
}

}  // namespace duelgate
