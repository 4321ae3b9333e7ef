#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(HttpMethod, Get, Post);

/// What to ask of a server. A GET follows redirects, though never from https to http. A POST follows none, and is never
/// sent twice.
struct HttpRequest {
    static constexpr std::chrono::milliseconds kDefaultTimeout{15'000};

    static HttpRequest Get(std::string url, std::chrono::milliseconds timeout = kDefaultTimeout) {
        return {.url = std::move(url), .timeout = timeout};
    }

    static HttpRequest PostJson(std::string url, std::string json,
                                std::chrono::milliseconds timeout = kDefaultTimeout) {
        return {.url = std::move(url),
                .method = HttpMethod::Post,
                .contentType = "application/json",
                .body = std::move(json),
                .timeout = timeout};
    }

    /// Begins with "http://" or "https://".
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string contentType;
    std::string body;
    /// Real time for the whole exchange. A file download may take longer, but may not stand still for longer.
    std::chrono::milliseconds timeout = kDefaultTimeout;
    /// The largest answer that is kept in memory. It does not bind a file download.
    size_t maxBodyBytes = size_t{16} << 20;
    /// A PEM file of authorities to trust beside those of the system.
    std::filesystem::path extraCaFile;
};

}  // namespace duelgate
