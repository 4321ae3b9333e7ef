#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/http/HttpCall.h"

namespace duelgate {

/// What an `HttpCall` shares with the worker thread.
struct HttpJob {
    HttpRequest request;
    std::optional<std::filesystem::path> file;
    HttpCall::Completion completion;

    std::atomic<bool> isCancelled = false;
    std::atomic<int64_t> receivedBytes = 0;
    std::atomic<int64_t> totalBytes = 0;

    /// The worker's alone until `isDone`, and never written afterwards.
    HttpResponse response;
    std::atomic<bool> isDone = false;
};

/// The worker starts with the first job and stops with the process, dropping the jobs it still has.
void SubmitToHttpWorker(std::shared_ptr<HttpJob> job);

}  // namespace duelgate
