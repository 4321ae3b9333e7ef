#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// The login scene's start-up update: bundles, their registry and the matchmaking client.
// PENDING: the updater itself; these are what the login scene's start object reads.
class NewGameUpdater : public Component {
public:
    bool IsUpdateSucceed() const { return isUpdateSucceed; }
    bool IsAssetBundleDownloadSucceed() const { return isAssetBundleDownloadSucceed; }

    bool isUpdateSucceed = false;
    bool isAssetBundleDownloadSucceed = false;
};

}  // namespace duelgate
