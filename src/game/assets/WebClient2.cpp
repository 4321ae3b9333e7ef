/*
 * Polls one file download and keeps its outcome. The getters read live progress while it runs; the
 * first poll that sees it done copies the final figures and the result, and later polls answer
 * from those copies.
 */
#include "game/assets/WebClient2.h"

#include "platform/http/HttpCall.h"
#include "platform/text/Format.h"

namespace duelgate {

WebClient2::WebClient2() = default;

WebClient2::~WebClient2() = default;

void WebClient2::DownloadFileAsync(std::string url, std::filesystem::path filePath) {
    error.reset();
    isCompleted = false;
    cancelled = false;
    bytesReceived = 0;
    totalBytesToReceive = 0;
    client = std::make_unique<FileDownload>(HttpRequest::Get(std::move(url)), filePath);
}

int64_t WebClient2::BytesReceived() const {
    // Asking IsCompleted first may run Complete, which stores the final figure returned below.
    if (client && !IsCompleted()) bytesReceived = client->Progress().receivedBytes;
    return bytesReceived;
}

int64_t WebClient2::TotalBytesToReceive() const {
    if (client && !IsCompleted()) totalBytesToReceive = client->Progress().totalBytes;
    return totalBytesToReceive;
}

bool WebClient2::IsCompleted() const {
    if (!isCompleted && client && client->IsDone()) Complete();
    return isCompleted;
}

void WebClient2::Complete() const {
    const HttpProgress progress = client->Progress();
    bytesReceived = progress.receivedBytes;
    totalBytesToReceive = progress.totalBytes;
    const HttpResponse& response = client->Response();
    if (response.outcome == HttpOutcome::Cancelled) {
        cancelled = true;
    } else if (!response.Succeeded()) {
        // A short download is told apart only after success: 600 of 1000 bytes counts as cancelled
        // with no error, while an announced size of 0 passes.
        error = Format("{0}: {1}", response.outcome, response.error);
    } else if (bytesReceived < totalBytesToReceive) {
        cancelled = true;
    }
    isCompleted = true;
}

void WebClient2::Dispose() {
    if (client) client->Cancel();
}

}  // namespace duelgate
