#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/object/Component.h"

namespace duelgate {

class Label;
class UiRect;
class WebView;

/// The place of a pop-up's web page: the rectangle that the page is laid over, and where the device shows none (the
/// desktop), the page's address as a link with the words before it. An address without a host names no page: the
/// caption then says that the page cannot be shown.
struct WebPageFrame {
    Ref<UiRect> frame;
    Ref<Label> address;
    /// The words before the address, shown while there is one.
    Ref<Object> lead;

    /// Whether the address has a scheme and a host, as a page that can be loaded has.
    static bool NamesAPage(std::string_view url);

    /// `onCloseRequest` answers whether the page may close itself.
    std::shared_ptr<WebView> Create(std::string url, std::function<bool()> onCloseRequest) const;
    /// Lays the page over the frame again, as it is now.
    void Fit(WebView& view) const;
    void Destroy(std::shared_ptr<WebView>& view) const;
    /// Writes the address into the caption, or that the page cannot be shown.
    void ShowAddress(std::string_view url) const;
};

}  // namespace duelgate
