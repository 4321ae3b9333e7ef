// The driven client, with the few lines of game that the scene "Dialogs" lacks.
#include "TestSceneDriver.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/core/GameOptionManager.h"
#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/CustomScrollItemCreator.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/LoadingUI.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/TooltipUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "platform/loop/Program.h"
#include "platform/ui/Label.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {
namespace {

// Awaits the asset bundles before loading "Dialogs", because that load is what makes the handler
// in RunDriverOnTestScene call Wire, which uses the game's dialogs at once or on a tap.
Routine Enter() {
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    co_await AssetBundlesManager::CreateAsync(GameOptionManager::Instance());
    Scenes::Load("Dialogs");
}

// The action captures the item and reads its label again when it runs, so the message carries the
// text of that moment: "Item 07" gives "Item 07 is yours."
void OfferItem(Ref<DropdownItemUI> item) {
    const auto question = ForwardCanvasHelper::GetMessagePopUpUI();
    question->SetLabels(item->GetLabel()->Text(), "Take it?");
    question->SetActions([item] { ForwardCanvasHelper::ShowMessageByString(item->GetLabel()->Text() + " is yours."); });
    question->Open();
}

void Wire() {
    // The lookup is used without a check, so each name below must be an object in the loaded scene
    // that has a CustomButton.
    const auto onTap = [](const char* name, std::function<void()> action) {
        Scenes::FindObject(name)->FindComponent<CustomButton>()->OnClickEvent.Add(std::move(action));
    };
    onTap("Toast", [] { ForwardCanvasHelper::ShowMessageByTextNo("00252", 3); });
    onTap("Request", [] { ForwardCanvasHelper::GetNetworkDelayUI()->Open(); });
    onTap("Outage", &ForwardCanvasHelper::OpenAppRestartPopUpUI);
    onTap("Tooltip",
          [] { ForwardCanvasHelper::GetTooltipUI()->OpenTooltipContents(10, 300, 420, 120, "Kept on the screen", 3); });
    onTap("Korean", [] { GameOptionManager::Instance()->SetLanguageName(ELanguageType::KOREAN); });
    onTap("Loading", [] {
        const auto loading = ForwardCanvasHelper::GetLoadingUI();
        loading->Open();
        // Nothing else here closes the loading screen, so it schedules its own closing when it
        // opens.
        loading->CallAfter(4, [loading] { loading->Close(); });
    });

    // The search includes inactive objects, so the list is found even while its page is hidden.
    const auto list = Scenes::FindObject("LobbyMain")->FindInChildren<CustomScrollItemCreator>(Inactive::Include);
    // Must come before the loop, which labels and subscribes just the items that ItemDic holds at
    // that point.
    list->SetItem(30, EVerticalPosType::TOP, EHorizontalPosType::CENTER, true);
    for (const auto& [index, object] : list->ItemDic()) {
        const auto item = object->FindComponent<DropdownItemUI>();
        // Labels count from one and have two digits: index 0 reads "Item 01" and index 29 "Item
        // 30".
        item->GetLabel()->SetText(Format("Item {0:00}", index + 1));
        item->OnClickEvent.Add(&OfferItem);
    }
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate::test;
    return RunDriverOnTestScene<Enter, Wire>(argc, argv, "DialogEntry", "Dialogs");
}
