#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/Deck.h"
#include "game/lobby/data/Listener.h"
#include "game/lobby/data/UserInfoData.h"
#include "game/match/DeckData.h"
#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CardInfoUI;
class CustomScrollItemCreator;
class Label;
class PersonalMatchRecordItemUI_New;
class ScrollView;
class UiRect;
class UserProfileDeckUI;

/// The season figures of one player: nickname, rank score and place.
class UserProfileUI : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetData(const UserInfoData& record) { refData = record; }
    void Open() override;

private:
    std::optional<UserInfoData> refData;
    Ref<Label> userNickname;
    Ref<Label> curSeasonRankScore;
    Ref<Label> curSeasonRanking;
};

/// A card of a deck view. A mostly horizontal drag scrolls the deck, any other the record list around it.
class UserProfileDeckCardUI : public UIBase,
                              public PointerDownHandler,
                              public PointerUpHandler,
                              public PointerClickHandler,
                              public DragHandler {
public:
    static constexpr float kPressGrowth = 0.04f;

    void Describe(Fields& fields) override;

    void SetData(Ref<UserProfileDeckUI> view, int index, std::string cardKey, int count, int level);
    void UpdateUI();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnWake() override;

private:
    int idx = 0;
    std::string cardkey;
    int count = 0;
    int level = 1;
    Ref<UserProfileDeckUI> targetUI;
    Ref<CardInfoUI> cardInfoUI;
    bool isScroll = false;
    Vec3 originScale{1};
};

/// A deck in a horizontal strip: in each match record row, both players' decks with the levels of the match.
class UserProfileDeckUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Shares the caller's deck.
    void SetData(std::shared_ptr<Deck> deck) { userDeck = std::move(deck); }
    /// Binds the view to its row and fills its own deck with the entries and their levels.
    void SetUserDeck(Ref<PersonalMatchRecordItemUI_New> row, const std::vector<DeckData>* entries);
    void Open() override;

    const std::shared_ptr<Deck>& UserDeck() const { return userDeck; }
    Ref<ScrollView> MyScroll() const { return myScroll; }
    Ref<ScrollView> ParentScroll() const;

protected:
    void OnWake() override;

private:
    Ref<UiRect> itemContentRtf;
    Ref<UserProfileDeckCardUI> itemTemplate;
    UIItemCreator<UserProfileDeckCardUI> itemCreator;
    Ref<ScrollView> myScroll;
    Ref<PersonalMatchRecordItemUI_New> targetUI;
    std::shared_ptr<Deck> userDeck = std::make_shared<Deck>();
};

/// The own profile's figures and deck, as one tab page.
class MyInfoPopUpUI_Info : public UIBase {
public:
    void Describe(Fields& fields) override;
    void Open() override;

private:
    Ref<UserProfileUI> userProfileUI;
    Ref<UserProfileDeckUI> userProfileDeckUI;
};

/// A card of a user profile view's list: it reads the view's deck at its index whenever the view broadcasts "DeckCard".
class UserInfoProfileDeckCellUI : public CustomScrollItemUIBase {
public:
    void Describe(Fields& fields) override;
    void Listen(const std::string& message) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<CardInfoUI> cardInfoUI;
};

/// Any player's figures and deck, which it asks for itself. Its cells read the deck when it broadcasts "DeckCard".
class UserInfoProfileUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    virtual void SetUserID(std::string id);
    virtual const std::string& GetUserID() const { return userId; }
    void Open() override;
    void Close() override;

    /// From the replies.
    void SetUserInfoData(const UserInfoData& record) { userInfoData = record; }
    void SetUserDeck(const std::vector<DeckData>& entries);

    const std::optional<UserInfoData>& InfoData() const { return userInfoData; }
    Deck& UserDeck() { return userDeck; }

protected:
    void OnDeactivated() override;

private:
    void Show();

    std::string userId;
    Ref<UserProfileUI> profileUI;
    Ref<CustomScrollItemCreator> itemCreatorScript;
    std::optional<UserInfoData> userInfoData;
    Deck userDeck;
};

/// The shell around a user profile view. It closes on the own profile when the player's guild changes.
class UserInfoPopUp : public PopUpUI, public IListener<std::string> {
public:
    void Describe(Fields& fields) override;

    void SetUserID(std::string id) { userId = std::move(id); }
    const std::string& GetUserID() const { return userId; }
    void Open() override;
    void Close() override;
    void Listen(const std::string& message) override;

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string userId;
    Ref<UserInfoProfileUI> userProfileUI;
};

}  // namespace duelgate
