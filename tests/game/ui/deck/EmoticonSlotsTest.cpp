/*
 * Tries to put an emoticon that already has a slot into another one and checks that the popup
 * refuses: a message appears, the choice is dropped and the slots stay as they were. A choice
 * takes three steps in order: select, make ready, then name the slot.
 */
#include <gmock/gmock.h>

#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/DeckPageUI_EmoticonTab.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

TEST(EmoticonPopUp, AnEmoticonInAnotherSlotIsRefusedWithoutARequestAndTheChoiceIsCancelled) {
    InterfaceStage stage;
    EmoticonInventory& emoticons = UserInfo::Instance().emoticonInventory;
    emoticons.Clear();
    emoticons.AddEmoticons("EMC001_1", true);
    emoticons.AddEmoticons("EMC002_1", false);
    emoticons.SetEmoticonSlots({"EMC001_1"});
    const Ref<MyEmoticonPopUpUI> popUp = stage.Add<MyEmoticonPopUpUI>("lobby/pages/MyEmoticonPopUp");
    popUp->Open();
    stage.Frames(2);
    // One cell to each emoticon of the list.
    const Ref<Object> content = popUp->GetObject()->FindChild("Window/Body/List/Viewport/Content");
    int shown = 0;
    // Counts active cells only, as the list may keep spare ones switched off.
    for (int index = 0; index < content->ChildCount(); ++index) shown += content->Child(index)->IsActive() ? 1 : 0;
    EXPECT_EQ(shown, 2);

    popUp->SelectEmoticon(0);
    popUp->ReadySetEmoticonSlot();
    EXPECT_TRUE(popUp->GetObject()->FindChild("Window/Body/Selected")->IsActive());
    popUp->SetEmoticonSlot(3);
    stage.Frames(2);
    const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
    ASSERT_TRUE(toast && toast->IsActive());
    EXPECT_EQ(toast->FindInChildren<Label>()->Text(), UIText("00242"));
    // The refusal resets the index, so a later slot tap has no old choice to act on.
    EXPECT_EQ(popUp->selectedEmoticonIdx, -1);
    EXPECT_FALSE(popUp->GetObject()->FindChild("Window/Body/Selected")->IsActive());
    EXPECT_EQ(emoticons.setSlotCount(), 1);
}

}  // namespace
}  // namespace duelgate::test
