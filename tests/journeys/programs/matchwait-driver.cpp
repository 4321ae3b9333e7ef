// The driven client, with the matchmaking wait screens on a scene of their own, as nothing in the lobby opens them.
#include "TestSceneDriver.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/MatchingUI.h"
#include "platform/loop/Program.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {
namespace {

// Puts the matchmaking wait screens behind named buttons, so that a driver's taps can open them.
// Enter loads the lobby's resources and then the scene; Wire looks its buttons up by name, so it
// needs that scene in place.
Routine Enter() {
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    co_await AssetBundlesManager::CreateAsync(GameOptionManager::Instance());
    co_await ResourceManager::Instance().LoadLobbyResourcesAsync(GameOptionManager::Instance());
    Scenes::Load("MatchWait");
}

void OpenOverlay(MatchingUI::EType type) {
    const auto overlays = UIManagerBase::GetManager<UIManager_ForwardCanvas>();
    // The screen is fetched at each tap; if the canvas yields none, the tap does nothing.
    if (const Ref<MatchingUI> wait = overlays->AccessUIObject<MatchingUI>("MatchingUI")) {
        // The type goes in ahead of Open, so that the screen opens with the tapped button's type.
        wait->SetData(type);
        wait->Open();
    }
}

void Wire() {
    const auto onTap = [](const char* name, std::function<void()> action) {
        Scenes::FindObject(name)->FindComponent<CustomButton>()->OnClickEvent.Add(std::move(action));
    };
    // The search includes inactive objects, as a closed pop-up may be inactive and would otherwise
    // be missed.
    onTap("PopUp", [] { Scenes::FindObject("Lobby")->FindInChildren<MatchingPopUpUI>(Inactive::Include)->Open(); });
    onTap("Ranked", [] { OpenOverlay(MatchingUI::EType::PersonalMatch); });
    onTap("Adventure", [] { OpenOverlay(MatchingUI::EType::Adventure); });
    onTap("Korean", [] { GameOptionManager::Instance()->SetLanguageName(ELanguageType::KOREAN); });
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate::test;
    return RunDriverOnTestScene<Enter, Wire>(argc, argv, "MatchWaitEntry", "MatchWait");
}
