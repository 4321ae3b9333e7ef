#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/GameRecordData.h"
#include "game/lobby/data/UserMatchRecordDataManager_New.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CustomButton;
class Sprite;
class Image;
class Label;
class MyGameRecordUI_New;
class RankItemUI;
class ScrollView;
class SizeFitter;
class UiRect;
class UserProfileDeckUI;

/// One finished match of the record list; a tap expands it to both decks.
class PersonalMatchRecordItemUI_New : public UIBase, public PointerDownHandler, public DragHandler {
public:
    static constexpr float kCollapsedHeight = 268;
    static constexpr float kExpandedHeight = 1045;

    void Describe(Fields& fields) override;

    void SetData(Ref<MyGameRecordUI_New> list, const PersonalMatchRecordData* record);
    void UpdateUI();
    /// Empties the row's texts, its rank mark and its result picture.
    void Initialize();
    void Open() override;
    void Close() override;
    void OpenDeckUI();
    void CloseDeckUI();
    bool IsOpenDeckUI() const { return isOpenDeckUI; }
    Ref<ScrollView> ParentScroll() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    /// The result's word and colour: "WIN" "58F52EFF", "LOSE" "FF3C3CFF", "DRAW" "B4B4B4FF", else empty.
    static std::pair<std::string, std::string> ResultWord(EGameResult result);

protected:
    void OnWake() override;

private:
    void Tapped();

    std::optional<PersonalMatchRecordData> dataInterf;
    Ref<MyGameRecordUI_New> targetUI;
    bool isOpenDeckUI = false;
    bool isScroll = false;
    Ref<Label> nickname_left;
    Ref<Label> title_nickname;
    Ref<Label> nickname_right;
    Ref<Label> userRankscore_right;
    Ref<Label> matchType;
    Ref<Label> giveDamage;
    Ref<Label> recvDamage;
    Ref<Label> resultText;
    Ref<RankItemUI> rankItemUI;
    Ref<Image> mainHeroImage;
    Ref<Image> resultImage;
    std::vector<Ref<Sprite>> resultSprites;
    Ref<UserProfileDeckUI> myDeckUI;
    Ref<UserProfileDeckUI> redDeckUI;
    Ref<CustomButton> replayButton;
    Ref<UiRect> parentRtf;
    Ref<CustomButton> customBtn;
};

/// The record tab of the own profile: the latest matches, newest first, from the history kept on the device, which
/// it tops up from the backend once for each list.
class MyGameRecordUI_New : public UIBase {
public:
    static constexpr int showRecordCount = 20;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void SelectItem(Ref<PersonalMatchRecordItemUI_New> row);
    void InitSelectItem() { selectedItem = nullptr; }
    EMatchType GetMatchType(int index) const;

    Ref<ScrollView> ParentScroll() const { return parentScrollRect; }
    Ref<UiRect> ContentRtf() const { return contentRtf; }
    UserMatchRecordDataManager_New& Store() { return *myMatchRecordDataMg; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    void DrawRows();

    /// Shared with the reply handler through the hub's registry.
    std::shared_ptr<UserMatchRecordDataManager_New> myMatchRecordDataMg =
        std::make_shared<UserMatchRecordDataManager_New>();
    UIItemCreator<PersonalMatchRecordItemUI_New> itemCreator;
    Ref<PersonalMatchRecordItemUI_New> selectedItem;
    Ref<ScrollView> parentScrollRect;
    Ref<SizeFitter> sizeFitter;
    Ref<UiRect> contentRtf;
    Ref<PersonalMatchRecordItemUI_New> itemTemplate;
    /// Shown in the list's place while the player has played no match.
    Ref<Object> emptyNotice;
    bool isPrepared = false;
};

}  // namespace duelgate
