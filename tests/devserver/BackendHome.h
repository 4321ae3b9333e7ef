#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "devserver/ChannelGuest.h"
#include "devserver/Envelope.h"
#include "platform/storage/Profile.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "support/CommandConnection.h"
#include "support/Folders.h"
#include "support/FreePort.h"
#include "support/ScopedSettings.h"
#include "support/TempFolder.h"

namespace duelgate::test {

/// What the real backend's program runs on when a test starts it: a folder of its own with the test pack's bundles
/// and its database, a free port, the settings that name them, and the device of one guest's.
struct BackendHome {
    BackendHome() {
        std::filesystem::copy(TestPackFolder() / "bundles", folder / "bundles",
                              std::filesystem::copy_options::recursive);
        const ScopedSettings profiles("profiles.folder: " + (folder / "profiles").string());
        Profile::Open("guest");
        device = Profile::DeviceId();
        Profile::Close();
    }

    std::string Url() const { return Format("http://127.0.0.1:{0}/", port); }

    const TempFolder folder;
    const int port = FreePort();
    const std::vector<std::string> settings = {"--set", Format("backend.port={0}", port),
                                               "--set", "devserver.database=" + (folder / "backend.sqlite").string(),
                                               "--set", "devserver.bundles=" + (folder / "bundles").string(),
                                               "--set", "profiles.folder=" + (folder / "profiles").string()};
    std::string device;
};

/// A newcomer, whom the game sends to the computer, first fills a deck with the cards it starts with.
inline void FillDeck(CommandConnection& connection, ChannelGuest& guest) {
    const auto ask = [&](std::string_view command, Json keys) {
        keys.Set("ID", guest.Get(guest.id));
        keys.Set("token", guest.Get(guest.token));
        return connection.Post(command, devserver::Envelope::SealRequest(keys)).value_or("no answer");
    };
    const auto inventory = devserver::Envelope::Open(ask("RequestCardInventoryArray", Json::Object()));
    ASSERT_TRUE(inventory);
    const Json cards = Json::Parse(*inventory);
    for (const Json& card : cards.Items()) {
        if (card["haveCardCount"].As<int>() <= 0) continue;
        const std::string inserted =
            ask("InsertCardToDeck",
                {{"DeckIndex", 0}, {"CardNo", card["cardNo"].ToText()}, {"Count", card["haveCardCount"].As<int>()}});
        ASSERT_NE(inserted.rfind("ERR_", 0), 0u) << inserted;
    }
}

}  // namespace duelgate::test
