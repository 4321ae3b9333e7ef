#include "platform/device/WebView.h"

#include "platform/log/Log.h"

namespace duelgate {
namespace {

class DesktopWebView final : public WebView {
public:
    void Init(std::function<void(const std::string&)> newOnLoaded, std::function<bool()> newOnCloseRequest) override {
        onLoaded = std::move(newOnLoaded);
        onCloseRequest = std::move(newOnCloseRequest);
    }

    void LoadURL(std::string newUrl) override {
        url = std::move(newUrl);
        Log::Info("WebView : {0}", url);
        if (onLoaded) onLoaded(url);
    }

    void SetMargins(Margins newMargins) override { margins = newMargins; }
    void SetVisibility(bool visible, bool, bool, float) override { isVisible = visible; }
    void ClearCache() override {}

    const std::string& Url() const override { return url; }
    Margins GetMargins() const override { return margins; }
    bool IsVisible() const override { return isVisible; }

private:
    std::function<void(const std::string&)> onLoaded;
    std::function<bool()> onCloseRequest;
    std::string url;
    Margins margins;
    bool isVisible = false;
};

}  // namespace

std::shared_ptr<WebView> WebView::Create() {
    return std::make_shared<DesktopWebView>();
}

}  // namespace duelgate
