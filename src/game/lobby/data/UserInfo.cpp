/*
 * Keeps the signed-in player's record, deck and waiting notices, and reports money changes to the
 * UI. A setter stores the new amount at once and adds the difference to a pending change, which
 * the money display then works off part by part through the apply methods. The setters and the
 * apply methods both end in a UI message, so a listener learns of new amounts and of each shown
 * part the same way.
 */
#include "game/lobby/data/UserInfo.h"

#include "game/app/FBManager.h"
#include "game/app/GPGSManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "platform/math/Scalar.h"
#include "platform/scene/Scenes.h"

namespace duelgate {
namespace {

void Announce(std::vector<std::string> messages) {
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, std::move(messages));
}

/// Whether the amount changed.
bool ChangeAmount(int& amount, int& pending, int newAmount) {
    // An unchanged amount returns before anything is announced, so an effect flag that is set
    // stays set for the next real change.
    if (newAmount == amount) return false;
    // Changes add up until they are shown: from 100 with nothing pending, setting 150 and then 130
    // leaves 30 pending. The sum is formed in double because the int sum could overflow on the
    // way.
    pending = Truncate(static_cast<double>(pending) + newAmount - amount);
    amount = newAmount;
    return true;
}

int BeforeApply(int amount, int pending) {
    // With an amount of 130 and 30 pending, the display starts from 100.
    return Truncate(static_cast<double>(amount) - pending);
}

bool ApplyPart(int& pending, int part, const char* message) {
    // A part must have the sign of the pending change and must not exceed it. With -30 pending,
    // -10 fits and leaves -20, while 10, 0 and -40 are refused without a message.
    const bool fits = (part > 0 && part <= pending) || (part < 0 && part >= pending);
    if (!fits) return false;
    pending -= part;
    Announce({message});
    return true;
}

}  // namespace

void UserInfo::SetUserID(std::string id) {
    // The deck takes its copy first, since the next line moves the id away.
    deck.userID = id;
    Id = std::move(id);
}

std::string UserInfo::SocialId() const {
    if (accountType == EAccountType::Facebook) return FBManager::CreateInstance()->ID();
    if (accountType == EAccountType::GooglePlay) return GPGSManager::CreateInstance()->ID();
    return {};
}

void UserInfo::SetUserInfoData(UserInfoData record) {
    // A new object replaces the old one, so whoever still holds the earlier pointer keeps the
    // earlier record.
    userInfoData = std::make_shared<UserInfoData>(std::move(record));
    Announce({TakeGoldMessage(), TakeCashMessage()});
}

void UserInfo::SetMagicInk(int amount) {
    if (userInfoData && ChangeAmount(userInfoData->MagicInk, amountOfChangeMagicInk, amount))
        Announce({TakeGoldMessage()});
}

void UserInfo::SetCash(int amount) {
    if (userInfoData && ChangeAmount(userInfoData->Cash, amountOfChangeCash, amount)) Announce({TakeCashMessage()});
}

std::string UserInfo::TakeGoldMessage() {
    // The exchange reads and clears the flag in one step, so one request for the effect covers one
    // message.
    return std::exchange(UseGoldUfx, false) ? UIMessage::UserGoldUfx : UIMessage::UserGold;
}

std::string UserInfo::TakeCashMessage() {
    return std::exchange(UseCashUfx, false) ? UIMessage::UserCashUfx : UIMessage::UserCash;
}

int UserInfo::magicInkBeforeApply() const {
    return userInfoData ? BeforeApply(userInfoData->MagicInk, amountOfChangeMagicInk) : 0;
}

int UserInfo::cashBeforeApply() const {
    return userInfoData ? BeforeApply(userInfoData->Cash, amountOfChangeCash) : 0;
}

bool UserInfo::ApplyAmountOfChangeMagicInk(int part) {
    return ApplyPart(amountOfChangeMagicInk, part, UIMessage::UserGoldUfx);
}

bool UserInfo::ApplyAmountOfChangeCash(int part) {
    return ApplyPart(amountOfChangeCash, part, UIMessage::UserCashUfx);
}

void UserInfo::SetMainCardNo(std::string cardNo) {
    if (!userInfoData) return;
    userInfoData->mainCardNo = std::move(cardNo);
    // The card is stored even when the deck tab or its collection is not there; only the redraw is
    // skipped.
    if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab(); tab && tab->CollectionUI()) {
        tab->CollectionUI()->UpdateMainCardUI();
    }
}

void UserInfo::SetCurrentCardDeck(int index) {
    if (userInfoData) userInfoData->CurrentDeckIndex = index;
}

void UserInfo::SetDeck(const std::vector<DeckData>& entries) {
    deck.Clear();
    for (const DeckData& entry : entries) {
        // Entries with a count of 0 or less are left out of the deck.
        if (entry.cardCount > 0) deck.AddCard(entry.cardKey, entry.cardCount, 1);
    }
}

// In the lobby a notice shows at once; elsewhere it waits for the lobby's start.
void UserInfo::AddNoticeData(NoticeData notice) {
    if (Scenes::IsLoaded("LobbyMain"))
        return MainLobbyLayeredUIHelper::NoticeMessageByString(std::move(notice.content), notice.duration);
    noticeDatas.push_back(std::move(notice));
}

std::optional<NoticeData> UserInfo::TryGetNoticeData() {
    if (noticeDatas.empty()) return std::nullopt;
    NoticeData oldest = std::move(noticeDatas.front());
    noticeDatas.pop_front();
    return oldest;
}

}  // namespace duelgate
