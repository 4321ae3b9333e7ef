#include "platform/desktop/DesktopApp.h"

#include <string_view>

#include <SDL.h>

#include "platform/desktop/Speakers.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Program.h"
#include "platform/object/Fields.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

namespace duelgate {
namespace {

/// A driven game draws only its screenshots, unless its environment names a video driver to be watched on.
bool IsWatched() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && *driver && std::string_view(driver) != "offscreen";
}

WindowOptions OptionsFor(DesktopApp::Output output) {
    const bool isShown = output == DesktopApp::Output::Shown || IsWatched();
    if (!isShown) SDL_setenv("SDL_VIDEODRIVER", "offscreen", SDL_TRUE);
    const DataNode* size = Settings::Find("client.windowSize");
    return {.size = size ? std::optional(ReadValue<Vec2i>(*size)) : std::nullopt, .drawsEveryFrame = isShown};
}

}  // namespace

DesktopApp::DesktopApp(const CommandLine& commandLine, Output output)
    : window(OptionsFor(output)), speakers(output == Output::Shown ? OpenSpeakers() : nullptr) {
    commandLine.AllowOnly({"profile", "set", "settings"});
    try {
        Profile::Open(commandLine.Option("profile").value_or(std::string(Profile::kDefaultName)), Profile::Use::Alone);
    } catch (const ProfileInUse& error) {
        // The other game goes on: this one tells the player in its window, and starts nothing on the profile.
        Log::Error("{0}", error.what());
    }
    ApplyClockSettings();
    if (!Assets::OpenPack(ConfiguredPackFolder()))
        throw std::runtime_error("The game's content is missing or damaged.");
}

DesktopApp::~DesktopApp() = default;

int DesktopApp::Run() {
    const bool isInUse = !Profile::IsOpen();
    const DataNode& scene = Settings::At(isInUse ? "client.profileInUseScene" : "client.firstScene");
    // A developer's scene lies in a bundle, and no start-up has opened those for it.
    if (!Assets::FindByName<SceneAsset>(scene.AsText())) Assets::OpenPackedBundles();
    if (!Assets::FindByName<SceneAsset>(scene.AsText())) scene.Expected("the name of a scene");
    Scenes::Load(scene.AsText());
    const int exitCode = FrameLoop::Run();
    // A game that did not start on its profile has failed, however the player closed it.
    return isInUse ? 1 : exitCode;
}

}  // namespace duelgate
