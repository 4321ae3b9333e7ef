/*
 * Shows the latest match records as rows that expand to both decks. Opening the list draws a
 * loaded store directly; otherwise it initializes the store and queues two steps on the network
 * hub, one that requests the records and one that saves and draws them. Rows pass their taps to
 * the list, which remembers one selected row and folds the previous one. They also forward drags
 * to the list's scroll view, so a swipe that starts on a row still scrolls.
 */
#include "game/ui/profile/MyGameRecordUI_New.h"

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIAnimation.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/profile/UserProfileDeckUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutHints.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"

namespace duelgate {

REGISTER_COMPONENT(PersonalMatchRecordItemUI_New);
REGISTER_COMPONENT(MyGameRecordUI_New);

namespace {

// Tolerates a null label, because the labels are declared optional in Describe.
void SetText(const Ref<Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

// --- A row.

void PersonalMatchRecordItemUI_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("nickname_left", nickname_left);
    fields.Optional("title_nickname", title_nickname);
    fields.Optional("nickname_right", nickname_right);
    fields.Optional("userRankscore_right", userRankscore_right);
    fields.Optional("matchType", matchType);
    fields.Optional("giveDamage", giveDamage);
    fields.Optional("recvDamage", recvDamage);
    fields.Optional("resultText", resultText);
    fields.Optional("rankItemUI", rankItemUI);
    fields.Optional("mainHeroImage", mainHeroImage);
    fields.Optional("resultImage", resultImage);
    fields.Optional("resultSprites", resultSprites);
    fields.Required("myDeckUI", myDeckUI);
    fields.Required("redDeckUI", redDeckUI);
    fields.Optional("replayButton", replayButton);
    fields.Required("parentRtf", parentRtf);
    fields.Required("customBtn", customBtn);
}

void PersonalMatchRecordItemUI_New::OnWake() {
    customBtn->OnClickEvent.Add(this, &PersonalMatchRecordItemUI_New::Tapped);
}

// A tap that belongs to a drag is dropped: isScroll stays true from the start of a drag until the
// next press.
void PersonalMatchRecordItemUI_New::Tapped() {
    if (isScroll || !targetUI) return;
    targetUI->SelectItem(Ref<PersonalMatchRecordItemUI_New>(this));
}

// Binds the row to a copy of the record, so UpdateUI does not depend on the caller's pointer. A
// null record clears the copy and passes null to both deck views.
void PersonalMatchRecordItemUI_New::SetData(Ref<MyGameRecordUI_New> list, const PersonalMatchRecordData* record) {
    targetUI = list;
    if (record) {
        dataInterf = *record;
    } else {
        dataInterf.reset();
    }
    myDeckUI->SetUserDeck(Ref<PersonalMatchRecordItemUI_New>(this), record ? &record->myUserInfo.deckDatas : nullptr);
    redDeckUI->SetUserDeck(Ref<PersonalMatchRecordItemUI_New>(this), record ? &record->redUserInfo.deckDatas : nullptr);
}

std::pair<std::string, std::string> PersonalMatchRecordItemUI_New::ResultWord(EGameResult result) {
    switch (result) {
        case EGameResult::WIN: return {"WIN", "58F52EFF"};
        case EGameResult::LOSE: return {"LOSE", "FF3C3CFF"};
        case EGameResult::DRAW: return {"DRAW", "B4B4B4FF"};
        default: return {};
    }
}

// Without a bound record this returns at once and leaves the widgets as they were, so SetData has
// to come first.
void PersonalMatchRecordItemUI_New::UpdateUI() {
    if (!dataInterf) return;
    const PersonalMatchRecordData& record = *dataInterf;
    SetText(nickname_left, record.myUserInfo.userNickname);
    SetText(nickname_right, record.redUserInfo.userNickname);
    SetText(title_nickname, record.redUserInfo.userNickname);
    SetText(userRankscore_right,
            Format("<color=#FFAA3CFF>{0}</color>{1}", record.redUserInfo.csRankScore, UIText("00420")));
    if (mainHeroImage) {
        mainHeroImage->SetSprite(ResourceManager::Instance().GetCardImageSprite(record.redUserInfo.mainCardNo));
    }
    if (rankItemUI) {
        rankItemUI->SetData(record.redUserInfo.csRankScore, -1);
        rankItemUI->UpdateUI();
        rankItemUI->Open();
    }
    SetText(matchType, GlobalGameData::GetMatchTypeText(record.matchType));
    SetText(giveDamage, Format("{0} <color=#44BFFFFF>{1}</color>", UIText("00385"), record.giveDamage));
    SetText(recvDamage, Format("{0} <color=#FF4242FF>{1}</color>", UIText("00384"), record.recvDamage));
    const auto [word, color] = ResultWord(record.gameResult);
    SetText(resultText, Format("<color=#{0}>{1}</color>", color, word));
    if (resultImage) {
        // The order of resultSprites matters: win, lose, draw. With two sprites a draw gives index
        // 2, the test 2 < 2 fails, and the picture is hidden instead of reading past the end.
        const int index = record.gameResult == EGameResult::WIN    ? 0
                          : record.gameResult == EGameResult::LOSE ? 1
                          : record.gameResult == EGameResult::DRAW ? 2
                                                                   : -1;
        const bool shows = index >= 0 && index < static_cast<int>(resultSprites.size());
        resultImage->SetSprite(shows ? resultSprites[static_cast<size_t>(index)] : nullptr);
        resultImage->SetActive(shows);
    }
}

// Clears widgets but keeps dataInterf, so a later UpdateUI can fill the row again from the same
// record.
void PersonalMatchRecordItemUI_New::Initialize() {
    for (const Ref<Label>& label :
         {nickname_left, nickname_right, userRankscore_right, matchType, giveDamage, recvDamage, resultText}) {
        SetText(label, "");
    }
    if (rankItemUI) rankItemUI->Close();
    if (resultImage) {
        resultImage->SetSprite(nullptr);
        resultImage->SetActive(false);
    }
}

void PersonalMatchRecordItemUI_New::Open() {
    UIBase::Open();
}

// Folds an expanded row as well, so that it has the collapsed height when the list uses it again.
void PersonalMatchRecordItemUI_New::Close() {
    Initialize();
    UIBase::Close();
    if (isOpenDeckUI) CloseDeckUI();
}

// Grows the row from 268 to 1045 units. The height alone does not move the rows below; SelectItem
// marks the list's layout dirty afterwards. The button's tap animation is switched off while the
// row is expanded, and CloseDeckUI turns it back on.
void PersonalMatchRecordItemUI_New::OpenDeckUI() {
    redDeckUI->Open();
    myDeckUI->Open();
    parentRtf->SetHeight(kExpandedHeight);
    isOpenDeckUI = true;
    if (const Ref<UIAnimation> feedback = customBtn->GetObject()->FindComponent<UIAnimation>()) {
        feedback->SetAnimationType(UIAnimation::EType::NONE);
    }
}

void PersonalMatchRecordItemUI_New::CloseDeckUI() {
    redDeckUI->Close();
    myDeckUI->Close();
    parentRtf->SetHeight(kCollapsedHeight);
    isOpenDeckUI = false;
    if (const Ref<UIAnimation> feedback = customBtn->GetObject()->FindComponent<UIAnimation>()) {
        feedback->SetAnimationType(UIAnimation::EType::BASIC);
    }
}

// Null until SetData has bound a list, or when the list has no scroll view; the drag handlers then
// forward nothing.
Ref<ScrollView> PersonalMatchRecordItemUI_New::ParentScroll() const {
    return targetUI ? targetUI->ParentScroll() : nullptr;
}

// A new press starts out as a possible tap; OnBeginDrag revokes that once the pointer moves far
// enough to count as a drag.
void PersonalMatchRecordItemUI_New::OnPointerDown(const PointerEvent&) {
    isScroll = false;
}

void PersonalMatchRecordItemUI_New::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (const Ref<ScrollView> scroll = ParentScroll()) scroll->OnBeginDrag(event);
}

void PersonalMatchRecordItemUI_New::OnDrag(const PointerEvent& event) {
    if (const Ref<ScrollView> scroll = ParentScroll()) scroll->OnDrag(event);
}

// The flag stays set after the drag ends, so a click reported for the same release is still
// ignored by Tapped.
void PersonalMatchRecordItemUI_New::OnEndDrag(const PointerEvent& event) {
    isScroll = true;
    if (const Ref<ScrollView> scroll = ParentScroll()) scroll->OnEndDrag(event);
}

// --- The list.

void MyGameRecordUI_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("parentScrollRect", parentScrollRect);
    fields.Optional("sizeFitter", sizeFitter);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
    fields.Optional("emptyNotice", emptyNotice);
}

// DrawRows may call this ahead of the framework, so isPrepared keeps the second call from setting
// up the creator again. The template is hidden because it serves as the pattern for rows and is no
// record itself.
void MyGameRecordUI_New::OnWake() {
    if (isPrepared) return;
    isPrepared = true;
    itemTemplate->SetActive(false);
    itemCreator.SetData(contentRtf, itemTemplate);
}

void MyGameRecordUI_New::OnDestroy() {
    // Only the store of a list that loaded it has a file to write.
    if (myMatchRecordDataMg->IsLoaded()) myMatchRecordDataMg->Release();
}

// While another request runs, this returns before the base Open, so the tab stays unopened and a
// later call has to try again.
void MyGameRecordUI_New::Open() {
    if (NetworkManager::IsRequesting()) return Log::Info("NetworkManager is requesting..");
    if (myMatchRecordDataMg->IsLoaded()) {
        DrawRows();
    } else {
        const std::string id = UserInfo::Instance().Id;
        myMatchRecordDataMg->Initialize(id);
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        // The id is captured by value because the step may run after this method has returned.
        hub->EnqueueNA([this, id] {
            OpenRequestWait();
            const Ref<NetworkManager> network = NetworkManager::Instance();
            // The store is registered before the request goes out, so that the reply handler can
            // find it under this name.
            network->AddObjForRequestProcessing("UserMatchRecordDataManager_New", myMatchRecordDataMg);
            const std::string lastDate = myMatchRecordDataMg->GetLastDataRecvedTime();
            // An empty date means that the store holds no earlier reception, so the whole history
            // is requested. Otherwise the date goes along and limits the request to what has been
            // added since.
            if (lastDate.empty()) {
                network->CommonRequester()->RequestAllMyMatchRecordDatas(id);
            } else {
                network->CommonRequester()->RequestStackedMyMatchRecordDatas(id, lastDate);
            }
        });
        // Queued behind the request step: it ends the wait display, writes the store and draws
        // from it.
        hub->EnqueueNA([this] {
            CloseRequestWait();
            myMatchRecordDataMg->Save();
            DrawRows();
        });
        hub->InvokeNA();
    }
    UIBase::Open();
}

// Binds up to 20 rows by index. With 3 records, Find returns a record for indexes 0 to 2 and null
// from index 3 on, so the remaining rows are emptied and closed.
void MyGameRecordUI_New::DrawRows() {
    if (!isPrepared) OnWake();
    const auto& records = myMatchRecordDataMg->PersonalMatchRecordDatas();
    if (emptyNotice) emptyNotice->SetActive(records.Count() == 0);
    itemCreator.UpdateItems(showRecordCount, [this, &records](int index, Ref<PersonalMatchRecordItemUI_New> row) {
        const PersonalMatchRecordData* record = records.Find(index);
        row->SetData(Ref<MyGameRecordUI_New>(this), record);
        if (record) {
            row->UpdateUI();
            row->Open();
        } else {
            row->Initialize();
            row->Close();
        }
    });
}

// The selection is dropped and each row closed, which also folds an open deck view. The next
// opening therefore starts with collapsed rows and no selected one.
void MyGameRecordUI_New::Close() {
    InitSelectItem();
    for (int index = 0; index < itemCreator.ItemCount(); ++index) {
        if (const Ref<PersonalMatchRecordItemUI_New> row = itemCreator.GetItem(index)) row->Close();
    }
    UIBase::Close();
}

// Keeps one row expanded at a time. Tapping A opens A; tapping B folds A and opens B; tapping B
// again folds it. B stays selected even when folded, so a further tap takes the last branch and
// opens it once more.
void MyGameRecordUI_New::SelectItem(Ref<PersonalMatchRecordItemUI_New> row) {
    if (!selectedItem) {
        selectedItem = row;
        row->OpenDeckUI();
    } else if (selectedItem != row) {
        selectedItem->CloseDeckUI();
        selectedItem = row;
        row->OpenDeckUI();
    } else if (row->IsOpenDeckUI()) {
        row->CloseDeckUI();
    } else {
        row->OpenDeckUI();
    }
    // Expanding or folding changed a row's height, so the content has to be laid out again to move
    // its neighbours.
    MarkLayoutDirty(contentRtf->GetObject());
}

// An index without a record yields PERSONAL, so that result does not prove that a record exists
// there.
EMatchType MyGameRecordUI_New::GetMatchType(int index) const {
    const PersonalMatchRecordData* record = myMatchRecordDataMg->PersonalMatchRecordDatas().Find(index);
    return record ? record->matchType : EMatchType::PERSONAL;
}

}  // namespace duelgate
