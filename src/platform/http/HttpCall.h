#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace duelgate {

struct HttpJob;

/// A request that runs on the HTTP worker thread. Nothing here blocks or throws for a failed request, and any thread
/// may use it. Dropping the handle lets the request run to its end.
///
///     const auto call = HttpCall::Start(HttpRequest::Get(url));
///     while (!call.IsDone()) { /* wait a frame */ }
///     if (call.Response().Succeeded()) Use(call.Response().body);
class HttpCall {
public:
    /// Runs once on the worker thread, whatever the outcome, unless the process ends first. It must be brief, and share
    /// the ownership of what it touches.
    using Completion = std::function<void(const HttpResponse&)>;

    static HttpCall Start(HttpRequest request, Completion completion = {});

    /// Turns true after the completion has returned.
    bool IsDone() const;
    /// Throws until it is done.
    const HttpResponse& Response() const;
    HttpProgress Progress() const;

    /// Makes it end soon as `Cancelled`, unless it ends otherwise first.
    void Cancel();

protected:
    HttpCall(HttpRequest request, std::optional<std::filesystem::path> file, Completion completion);

private:
    std::shared_ptr<HttpJob> job;
};

/// A request whose answer goes into a file, and which is cancelled when it is destroyed.
///
/// The file is replaced only by a whole answer; missing folders are made. Run one download for a file at a time.
class FileDownload : private HttpCall {
public:
    FileDownload(HttpRequest request, const std::filesystem::path& file, Completion completion = {});
    ~FileDownload() { Cancel(); }
    FileDownload(const FileDownload&) = delete;
    FileDownload& operator=(const FileDownload&) = delete;

    using HttpCall::Cancel;
    using HttpCall::IsDone;
    using HttpCall::Progress;
    using HttpCall::Response;
};

}  // namespace duelgate
