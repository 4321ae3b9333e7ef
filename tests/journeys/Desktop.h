#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"
#include "platform/render/Bitmap.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace duelgate::test {

/// An X server without a screen, whose picture can be read and whose mouse and keys can be worked. A game started
/// with its environment shows its window there; so does the driven client, which then draws every frame.
class Desktop {
public:
    static constexpr Vec2i kSize{1280, 1024};

    Desktop();
    ~Desktop();

    /// Runs xdotool commands on the game's window, and answers what they print.
    std::string Do(std::string_view commands) const;

    void Click(int x, int y) const;

    /// The whole screen as it stands.
    Bitmap Picture() const;

    /// The game's window alone, once it stands at the desktop's top left corner.
    Bitmap WindowPicture(Vec2i size) const;

    /// The game's window once the part of it from `from` to `to` stops changing, as a pop-up that has opened: once
    /// that part has shown the same for half a second. Nothing if it goes on changing.
    std::optional<Bitmap> StillWindowPicture(Vec2i size, Vec2i from, Vec2i to) const;

    const TempFolder folder;
    Process server;
    const std::map<std::string, std::string> environment;
};

}  // namespace duelgate::test
