/*
 * Resolves a host name on a detached thread into a list of numeric addresses. The look-up owns its
 * copy of the name, so the object can go while the system call still runs.
 */
#include "platform/http/HostLookup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include <netdb.h>

namespace duelgate {

HostLookup::HostLookup(std::string hostName)
    : answer(std::packaged_task<Answer()>([hostName = std::move(hostName)] { return Resolve(hostName); })) {}

HostLookup::Answer HostLookup::Resolve(const std::string& hostName) {
    // Without a socket type, the system may list an address once for each type.
    const addrinfo hints{.ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (const int code = getaddrinfo(hostName.c_str(), nullptr, &hints, &first); code != 0) {
        return {.error = "Cannot resolve \"" + hostName + "\": " + gai_strerror(code)};
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(first, &freeaddrinfo);

    std::vector<std::string> addresses;
    // One pass for each family sets the order: a list of v6 A, v4 B, v6 C becomes B, A, C.
    for (const int family : {AF_INET, AF_INET6}) {
        for (const addrinfo* entry = first; entry; entry = entry->ai_next) {
            if (entry->ai_family != family) continue;
            std::array<char, NI_MAXHOST> text{};
            if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text.data(), text.size(), nullptr, 0, NI_NUMERICHOST)) {
                continue;
            }
            if (std::ranges::find(addresses, text.data()) == addresses.end()) addresses.emplace_back(text.data());
        }
    }
    return {.addresses = std::move(addresses)};
}

}  // namespace duelgate
