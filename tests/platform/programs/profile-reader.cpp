// Opens a profile as the game does at its start, prints the stored "UserID" and whether the preferences were lost,
// and closes it.
#include <iostream>

#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

using namespace duelgate;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Settings::Set("profiles.folder", argv[1]);
    Profile::Open(argv[2]);
    std::cout << Preferences::GetText("UserID") << (Preferences::WereLost() ? " lost" : "") << std::endl;
    Profile::Close();
}
