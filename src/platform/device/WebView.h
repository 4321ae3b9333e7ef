#pragma once

#include <functional>
#include <memory>
#include <string>

namespace duelgate {

/// A web page laid over the screen, inset by margins in pixels. A desktop has no page engine, so there it only keeps
/// the address, which the game shows in its place, and a page counts as loaded as soon as it is asked for.
class WebView {
public:
    struct Margins {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    static std::shared_ptr<WebView> Create();
    virtual ~WebView() = default;

    /// `onLoaded` runs when a page has finished loading. `onCloseRequest` runs when the page asks to be closed, and
    /// answers whether it may be.
    virtual void Init(std::function<void(const std::string& url)> onLoaded, std::function<bool()> onCloseRequest) = 0;
    virtual void LoadURL(std::string url) = 0;
    virtual void SetMargins(Margins margins) = 0;
    /// Fades or slides over so many seconds when asked to.
    virtual void SetVisibility(bool visible, bool fade = false, bool slide = false, float seconds = 0) = 0;
    virtual void ClearCache() = 0;

    virtual const std::string& Url() const = 0;
    virtual Margins GetMargins() const = 0;
    virtual bool IsVisible() const = 0;
};

}  // namespace duelgate
