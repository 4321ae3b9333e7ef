#pragma once

#include <memory>
#include <string>

#include "game/lobby/data/ZirChatDataManager.h"
#include "game/ui/framework/UIBase.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CustomButton;
class Image;
class Label;
class ZirItemBase;

/// What the items of the inbox share: the notice, its cell, and the height that the cell follows.
class CommunityUI_ZirChatItemBase : public UIBase {
public:
    using Notice = ZirChatGroupData::Notice;

    void Describe(Fields& fields) override;

    virtual EZirNoticationType itemType() const = 0;
    virtual void SetData(Ref<ZirItemBase> cell, Notice notice);
    virtual void UpdateUI() = 0;
    void ForceResize() { prevHeight = 0; }
    float GetHeight() const;
    const Notice& BaseData() const { return baseData; }

protected:
    void OnAfterLayout() override;
    /// Removes the notice here and from the screens.
    void RemoveFromInbox();

    Notice baseData;
    Ref<ZirItemBase> targetUI;
    Ref<UiRect> contentRtf;
    float prevHeight = 0;
};

/// A message, with a picture if it names one; a tap asks whether to delete it.
class CommunityUI_ZirMsgItem : public CommunityUI_ZirChatItemBase, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    EZirNoticationType itemType() const override {
        return hasImage ? EZirNoticationType::TYPE2 : EZirNoticationType::TYPE1;
    }
    void SetData(Ref<ZirItemBase> cell, Notice notice) override;
    void UpdateUI() override;
    void OnPointerClick(const PointerEvent& event) override;
    void Delete();

private:
    bool hasImage = false;
    Ref<Label> titleText;
    Ref<Label> contentText;
    Ref<Image> contentImage;
};

/// What the claimable items share: the time left until the notice lapses, and what it does then.
class ZirClaimItem : public CommunityUI_ZirChatItemBase {
public:
    void Describe(Fields& fields) override;
    bool IsExpiredDate() const;
    /// The remaining-time text, in days and hours or in hours and minutes.
    static std::string ExpiredText(TimeSpan remaining, std::string_view daysTextNo, std::string_view hoursTextNo);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Fills in the expiry of a notice that has none: so long after it was sent, or at once if that does not read.
    void FillExpiry(TimeSpan period);
    void Grey();
    virtual void OnReceive() = 0;
    virtual void OnExpired() = 0;
    virtual std::pair<std::string_view, std::string_view> ExpiryTexts() const = 0;
    bool Refuses() const;
    void Counted(bool resize);

    Ref<Label> titleText;
    Ref<Label> expiredDateText;
    Ref<Label> contentText;
    Ref<CustomButton> recvButton;
    bool isConfirmed = false;

private:
    Routine TimeCountDown();
    RoutineHandle countDown;
};

/// A gift, or a coupon: claimed by its button, and gone when it lapses.
class CommunityUI_ZirGiftItem : public ZirClaimItem {
public:
    static constexpr int kDays = 15;

    EZirNoticationType itemType() const override {
        return isCoupon ? EZirNoticationType::TYPE5 : EZirNoticationType::TYPE3;
    }
    void SetData(Ref<ZirItemBase> cell, Notice notice) override;
    void UpdateUI() override;
    void RequestConfirmZirReward();
    void RequestConfirmCoupon();

protected:
    void OnReceive() override;
    void OnExpired() override { RemoveFromInbox(); }
    std::pair<std::string_view, std::string_view> ExpiryTexts() const override { return {"00150", "00149"}; }

private:
    bool isCoupon = false;
};

/// Bought gems: claimed by its button, or by itself once it lapses.
class CommunityUI_ZirShopCashItem : public ZirClaimItem {
public:
    static constexpr int kMinutes = 3;

    EZirNoticationType itemType() const override { return EZirNoticationType::SHOP_CASH; }
    void SetData(Ref<ZirItemBase> cell, Notice notice) override;
    void UpdateUI() override;
    void RequestConfirmCash();

protected:
    void OnReceive() override;
    void OnExpired() override { RequestConfirmCash(); }
    std::pair<std::string_view, std::string_view> ExpiryTexts() const override { return {"00286", "00287"}; }
};

/// A bought limited package: claimed by its button, or by itself once it lapses.
class CommunityUI_ShopLimitPackageItem : public ZirClaimItem {
public:
    static constexpr int kDays = 15;

    EZirNoticationType itemType() const override { return EZirNoticationType::LIMITED_PACKAGE; }
    void UpdateUI() override;
    void RequestConfirmZirReward();

protected:
    void OnReceive() override;
    void OnExpired() override { RequestConfirmZirReward(); }
    std::pair<std::string_view, std::string_view> ExpiryTexts() const override { return {"00286", "00287"}; }
};

}  // namespace duelgate
