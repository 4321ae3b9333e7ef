/*
 * Holds the local side's emoticon ids, gives the item buttons access to them and limits how
 * quickly emoticons go out. An item asks for its id by slot index, and its click comes back
 * through ShowEmoticon, which updates the window, checks the limit, sends through the local player
 * and closes the picker. The window has no step per frame; it is settled from the clock at the
 * moment of a send.
 */
#include "game/ui/match/InGameUI_EmoticonDeck.h"

#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/match/InGameUI_EmoticonItem.h"
#include "platform/collections/Lists.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_EmoticonDeck);

void InGameUI_EmoticonDeck::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("emoticonTabBtn", emoticonTabBtn);
}

void InGameUI_EmoticonDeck::OnWake() {
    // The ids must be in place before the loop below, because each item asks for its id inside
    // SetData. Without player info the list stays as it is.
    if (const Ref<PlayerInfo> mine = PlayerInfo::GetPlayerInfo(PlayerInfo::GetMyFieldType())) {
        emoticonIds = mine->EmoticonSlots();
    }
    emoticonItems.clear();
    // Inactive items are included because an item with an empty slot deactivates itself and would
    // otherwise be missed.
    for (const Ref<InGameUI_EmoticonItem>& item :
         GetObject()->FindAllInChildren<InGameUI_EmoticonItem>(Inactive::Include)) {
        item->SetData(this);
        emoticonItems.push_back(item);
    }
    windowCheckedAt = Clock::Now();
}

void InGameUI_EmoticonDeck::RunDownWindow() {
    // The window runs down in game time also while the picker is closed, when no step of its own runs.
    const double now = Clock::Now();
    // The times are subtracted as doubles and narrowed afterwards, so a long-running clock does
    // not cost the short difference its precision.
    const auto elapsed = static_cast<float>(now - windowCheckedAt);
    windowCheckedAt = now;
    if (timer > 0) timer -= elapsed;
    // The count drops to 0 in one go, not send by send. Sends at 0 s and 1 s leave 2.5 - 1 + 2.5 =
    // 4 s, so the count stays at 2 or more until 5 s.
    if (timer <= 0) {
        timer = 0;
        count = 0;
    }
}

void InGameUI_EmoticonDeck::Open() {
    UIBase::Open();
    if (emoticonTabBtn) emoticonTabBtn->SetButtonState(SpriteButton::EState::Enable);
}

void InGameUI_EmoticonDeck::Close() {
    if (emoticonTabBtn) emoticonTabBtn->SetButtonState(SpriteButton::EState::Disable);
    UIBase::Close();
}

void InGameUI_EmoticonDeck::OnPointerClick(const PointerEvent& /*event*/) {
    Close();
}

std::string InGameUI_EmoticonDeck::GetEmoticonId(int index) const {
    return Lists::ValueOr(emoticonIds, index);
}

void InGameUI_EmoticonDeck::ShowEmoticon(int index) {
    const std::string id = GetEmoticonId(index);
    if (id.empty()) return;
    RunDownWindow();
    // A refused tap leaves before the timer and count are raised, so it does not lengthen the
    // wait, and the picker stays open.
    if (count >= kSendsInABurst) return ForwardCanvasHelper::ShowMessageByTextNo("00202", 1);

    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (const Ref<Player> player = root ? root->GetPlayer(PlayerInfo::GetMyFieldType()) : nullptr) {
        player->CallCmdShowEmoticon(id);
    }
    timer += kWindowSecondsPerSend;
    count += 1;
    Close();
}

}  // namespace duelgate
