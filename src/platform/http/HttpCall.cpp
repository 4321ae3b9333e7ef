/*
 * Holds the caller's side of a request: the constructor fills a job and submits it, and the other
 * methods only read or flag that job, which the worker co-owns.
 */
#include "platform/http/HttpCall.h"

#include <stdexcept>
#include <utility>

#include "platform/http/HttpWorker.h"

namespace duelgate {

HttpCall::HttpCall(HttpRequest request, std::optional<std::filesystem::path> file, Completion completion)
    : job(std::make_shared<HttpJob>()) {
    job->request = std::move(request);
    job->file = std::move(file);
    job->completion = std::move(completion);
    // Comes last, because the worker may read the fields from here on.
    SubmitToHttpWorker(job);
}

HttpCall HttpCall::Start(HttpRequest request, Completion completion) {
    return {std::move(request), std::nullopt, std::move(completion)};
}

bool HttpCall::IsDone() const {
    return job->isDone;
}

const HttpResponse& HttpCall::Response() const {
    // Until the job is done, the worker writes the response without a lock.
    if (!IsDone()) throw std::logic_error("The request to " + job->request.url + " has not ended yet");
    return job->response;
}

HttpProgress HttpCall::Progress() const {
    return {.receivedBytes = job->receivedBytes, .totalBytes = job->totalBytes};
}

void HttpCall::Cancel() {
    job->isCancelled = true;
}

FileDownload::FileDownload(HttpRequest request, const std::filesystem::path& file, Completion completion)
    : HttpCall(std::move(request), file, std::move(completion)) {}

}  // namespace duelgate
