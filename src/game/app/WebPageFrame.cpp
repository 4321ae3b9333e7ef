/*
 * Lays a web view over a rectangle of the game's canvas and shows the page's address in a label.
 * `Create` builds, fits and shows the view, then hands it to the caller, who owns it and gives it
 * back to `Destroy`. The frame keeps no pointer to the view.
 */
#include "game/app/WebPageFrame.h"

#include <cmath>

#include "game/core/UITextManager.h"
#include "platform/device/Screen.h"
#include "platform/device/WebView.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kShowSeconds = 0.4f;
constexpr Color kLinkColor = Color::FromBytes(0x5C, 0xB8, 0xFF);
constexpr Color kQuietColor = Color::FromBytes(0xAA, 0xB4, 0xE0);
constexpr std::string_view kNoPageTextNo = "25641";

}  // namespace

std::shared_ptr<WebView> WebPageFrame::Create(std::string url, std::function<bool()> onCloseRequest) const {
    auto view = WebView::Create();
    // The view holds this callback, so a shared pointer in it would keep the view alive after
    // `Destroy`. The frame is copied for a similar reason: the callback may outlive this one.
    std::weak_ptr<WebView> weakView = view;
    view->Init(
        [frame = *this, weakView](const std::string&) {
            if (const auto loaded = weakView.lock()) frame.Fit(*loaded);
        },
        std::move(onCloseRequest));
    Fit(*view);
    if (!url.empty()) view->LoadURL(url);
    view->SetVisibility(true, false, false, kShowSeconds);
    ShowAddress(url);
    return view;
}

bool WebPageFrame::NamesAPage(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return false;
    const size_t host = scheme + 3;
    return host < url.size() && url[host] != '/' && url[host] != '?' && url[host] != '#';
}

void WebPageFrame::ShowAddress(std::string_view url) const {
    const bool isPage = NamesAPage(url);
    if (lead) lead->SetActive(isPage);
    if (!address) return;
    address->SetText(isPage ? std::string(url) : UIText(kNoPageTextNo));
    address->SetColor(isPage ? kLinkColor : kQuietColor);
}

void WebPageFrame::Fit(WebView& view) const {
    if (!frame) return;
    const Rect box = Canvas::ScreenBounds(frame->GetObject());
    const Vec2 low = box.min;
    const Vec2 high = box.max;
    const Vec2 screen = Screen::Size();
    // Margins count inwards from each screen edge, while the box's y grows upwards. On a 1000 x
    // 2000 screen, a box from (100, 200) to (950, 1700) gives left 100, top 300, right 50, bottom
    // 200.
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
