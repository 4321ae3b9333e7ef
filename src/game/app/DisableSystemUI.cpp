#include "game/app/DisableSystemUI.h"

#include "platform/device/DeviceScreen.h"

namespace duelgate {

void DisableSystemUI::DisableNavUI() {
    // A phone's view may be changed only on its own thread; the desktop has one thread.
    Run();
}

void DisableSystemUI::Run() {
    DeviceScreen::SetSystemUiVisibility(SYSTEM_UI_FLAG_HIDE_NAVIGATION | SYSTEM_UI_FLAG_FULLSCREEN |
                                        SYSTEM_UI_FLAG_LAYOUT_STABLE | SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION |
                                        SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | SYSTEM_UI_FLAG_IMMERSIVE_STICKY);
}

}  // namespace duelgate
