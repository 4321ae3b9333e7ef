#pragma once

namespace duelgate {

/// Hides the phone's system bars: navigation and status, for as long as the player does not swipe them in.
class DisableSystemUI {
public:
    static constexpr int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 0x2;
    static constexpr int SYSTEM_UI_FLAG_FULLSCREEN = 0x4;
    static constexpr int SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x100;
    static constexpr int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x200;
    static constexpr int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x400;
    static constexpr int SYSTEM_UI_FLAG_IMMERSIVE = 0x800;
    static constexpr int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x1000;

    /// Again is harmless: it sets the same flags.
    static void DisableNavUI();
    static void Run();
};

}  // namespace duelgate
