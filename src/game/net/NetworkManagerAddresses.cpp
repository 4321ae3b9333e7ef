/*
 * Turns the selected connect target into the addresses of the backend's services. The address
 * methods name themselves for the log and pass a member pointer to `Address`, which picks that
 * service's `Place` from the target's row in `kTargets`. The server in it is a settings key; when
 * the key or its setting is empty, the address is built from the local host and port. An unknown
 * target gives an error line and an empty string, which `StartGetResponse` refuses.
 */
#include <iterator>

#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"

namespace duelgate {
namespace {

/// A server of the setting "backend.servers", and a path on it. Without a server it is the local backend's.
struct Place {
    std::string_view server;
    // Begins and ends with a slash throughout the table, so a server setting needs no trailing
    // slash and a request name or folder can follow directly.
    std::string_view path = "/";
};

struct Target {
    Place loadBalancer, channel, version, files, invite;
    std::string_view bundleFolder;
};

constexpr Target Local(std::string_view bundleFolder) {
    return {{"", "/cluster/"}, {"", "/"}, {"", "/main/"}, {"", "/fileserver/"}, {"", "/cluster/"}, bundleFolder};
}

constexpr Target Hosted(std::string_view balancer, std::string_view host, Place files, std::string_view invite,
                        std::string_view bundleFolder) {
    return {{balancer}, {balancer}, {host, "/main/"}, files, {invite}, bundleFolder};
}

/// In the order of `EConnectTargetServer`.
constexpr Target kTargets[] = {
    Local(""),
    Local("DEV/Android"),
    Hosted("testBalancer", "testHost", {"testHost", "/fileserver/"}, "testBalancer", "QA/Android"),
    Hosted("operatorTestBalancer", "operatorTestHost", {"operatorTestContent", "/fileserver/"}, "operatorTestBalancer",
           "QUIBRENNA_QA/Android"),
    Hosted("liveBalancerA", "liveHostA", {"liveContent"}, "liveInvite", "QUIBRENNA_REAL_A/Android"),
    Hosted("liveBalancerB", "liveHostB", {"liveContent"}, "liveInvite", "QUIBRENNA_REAL_B/Android"),
};

// A negative value turns into a huge `size_t` and fails the same range check, so one comparison
// covers both ends: 6 rows accept 0 to 5.
const Target* Find(EConnectTargetServer target) {
    const auto index = static_cast<size_t>(target);
    return index < std::size(kTargets) ? &kTargets[index] : nullptr;
}

std::string NotImplemented(std::string_view property, EConnectTargetServer target) {
    Log::Error("{0} : EConnectTargetServer({1}) is not implemented.", property, target);
    return {};
}

std::string Address(std::string_view property, EConnectTargetServer target, Place Target::* purpose) {
    const Target* row = Find(target);
    if (!row) return NotImplemented(property, target);

    const Place& place = row->*purpose;
    const std::string server =
        place.server.empty() ? "" : Settings::GetText(Format("backend.servers.{0}", place.server), "");
    if (!server.empty()) return Format("{0}{1}", server, place.path);
    // The path comes from row 0, since the hosted and local layouts differ. The live file server's
    // own path is "/", but without its setting the address ends in "/fileserver/".
    return Format("http://{0}:{1}{2}", Settings::GetText("backend.host"), Settings::GetInt("backend.port"),
                  (kTargets[0].*purpose).path);
}

}  // namespace

bool NetworkManager::IsRealServer() const {
    return connectTargetServer == EConnectTargetServer::QUIBRENNA_REALServer_A ||
           connectTargetServer == EConnectTargetServer::QUIBRENNA_REALServer_B;
}

std::string NetworkManager::LoadBalancerIPAddr() const {
    return Address("LoadBalancerIPAddr", connectTargetServer, &Target::loadBalancer);
}

std::string NetworkManager::LoginServerIPAddress() const {
    return Address("LoginServerIPAddress", connectTargetServer, &Target::channel);
}

std::string NetworkManager::ApplicationVersionIPAddr() const {
    return Address("ApplicationVersionIPAddr", connectTargetServer, &Target::version);
}

std::string NetworkManager::FileServerAddr() const {
    return Address("FileServerAddr", connectTargetServer, &Target::files);
}

std::string NetworkManager::InviteWebIPAddr() const {
    return Address("InviteWebIPAddr", connectTargetServer, &Target::invite);
}

std::string NetworkManager::FileServerURL() const {
    const Target* row = Find(connectTargetServer);
    // Row 0 has no bundle folder, so it ends here like an unknown target. Row 1 gives the file
    // server address plus "DEV/Android".
    if (!row || row->bundleFolder.empty()) return NotImplemented("FileServerURL", connectTargetServer);
    return FileServerAddr().append(row->bundleFolder);
}

}  // namespace duelgate
