#pragma once

#include "platform/storage/Profile.h"
#include "support/ScopedSettings.h"
#include "support/TempFolder.h"

namespace duelgate::test {

/// Keeps a new, empty profile open in a temporary folder.
class TempProfile {
public:
    TempProfile() {
        Settings::Set("profiles.folder", folder.Path().string());
        Reopen();
    }
    ~TempProfile() { Profile::Close(); }

    /// Does what a restart of the program would.
    void Reopen() const { Profile::Open("test"); }

private:
    TempFolder folder;
    ScopedSettings settings;
};

}  // namespace duelgate::test
