#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/match/EMatchType.h"
#include "platform/object/Component.h"

namespace duelgate {

class Image;

/// Every change of scene after the login goes through "LoadingScene": the static operations choose the next scene,
/// tell the channel the player's presence and load the loading scene; its component then loads the bundles, resources
/// and data that the next scene needs, shows how far it is, and lets the next scene in once its bar is full.
///
/// The way into the lobby first asks the backend for the lobby's data and any match that still runs, and then chooses
/// the tutorial's match, a return to that match, or the lobby.
class LoadSceneManager : public Component {
public:
    static void LoadLobbyScene();
    static void StartLoadLobbyScene();

    // The two queued steps of `LoadLobbyScene`.
    /// Asks for the lobby's data and any match that still runs; the queue holds the next step until both are answered.
    static void RequestLobbyData();
    /// The tutorial's match, a return to a match that still runs, or the lobby.
    static void ChooseLobbyOrMatch();

    static void LoadIngameScene(EMatchType matchType);
    /// Adds a scene to those that are open, without the loading scene.
    static void LoadSceneAdditive(std::string name);

    /// What the loading scene loads; nothing before the first change.
    static std::optional<std::string> NextScene();

    void Describe(Fields& fields) override;

    Routine LoadScene();

    /// The loading scene's own bar.
    Ref<Image> progressBar;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
};

}  // namespace duelgate
