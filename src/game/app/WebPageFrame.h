#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/object/Component.h"

namespace duelgate {

class Label;
class UiRect;
class WebView;

/// The place of a pop-up's web page: the rectangle that the page is laid over, and a caption that names the page where
/// the device shows none (the desktop).
struct WebPageFrame {
    Ref<UiRect> frame;
    Ref<Label> address;

    /// `onCloseRequest` answers whether the page may close itself.
    std::shared_ptr<WebView> Create(std::string url, std::function<bool()> onCloseRequest) const;
    /// Lays the page over the frame again, as it is now.
    void Fit(WebView& view) const;
    void Destroy(std::shared_ptr<WebView>& view) const;
};

}  // namespace duelgate
