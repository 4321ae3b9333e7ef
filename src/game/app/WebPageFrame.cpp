#include "game/app/WebPageFrame.h"

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/device/WebView.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kShowSeconds = 0.4f;

}  // namespace

std::shared_ptr<WebView> WebPageFrame::Create(std::string url, std::function<bool()> onCloseRequest) const {
    auto view = WebView::Create();
    std::weak_ptr<WebView> weakView = view;
    view->Init(
        [frame = *this, weakView](const std::string&) {
            if (const auto loaded = weakView.lock()) frame.Fit(*loaded);
        },
        std::move(onCloseRequest));
    Fit(*view);
    if (!url.empty()) view->LoadURL(url);
    view->SetVisibility(true, false, false, kShowSeconds);
    if (address) address->SetText(url);
    return view;
}

void WebPageFrame::Fit(WebView& view) const {
    if (!frame) return;
    const Rect box = Canvas::ScreenBounds(frame->GetObject());
    const Vec2 low = box.min;
    const Vec2 high = box.max;
    const Vec2 screen = Screen::Size();
    view.SetMargins({.left = static_cast<int>(std::lround(low.x)),
                     .top = static_cast<int>(std::lround(screen.y - high.y)),
                     .right = static_cast<int>(std::lround(screen.x - high.x)),
                     .bottom = static_cast<int>(std::lround(low.y))});
}

void WebPageFrame::Destroy(std::shared_ptr<WebView>& view) const {
    if (!view) return;
    view->ClearCache();
    view.reset();
    if (address) address->SetText("");
}

}  // namespace duelgate
