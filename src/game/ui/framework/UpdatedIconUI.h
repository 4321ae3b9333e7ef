#pragma once

#include "platform/object/Component.h"

namespace duelgate {

class Image;
class Label;
class Sprite;

/// A notice badge: it shows a count or a "new" mark, and is hidden otherwise.
class UpdatedIconUI : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateIcon(int count);
    void UpdateIcon(bool onNewIcon);

    bool isUpdated = false;

    // Which sources have news. The lobby writes them, for the badges that gather several.
    bool isUpdatedZirChat = false;
    bool isUpdatedChat = false;
    bool isUpdatedAddFriend = false;
    bool isUpdatedNewCard = false;
    bool isUpdatedNewEmo = false;

protected:
    void OnFrame() override;

private:
    void Show(bool isShown, Ref<Sprite> sprite);

    Ref<Sprite> icon_notice;
    Ref<Sprite> icon_new;
    Ref<Sprite> icon_base;
    Ref<Image> updatedIcon;
    Ref<Label> updatedCount;
    float sinSpeed = 1.5f;
    float sinValue = 0;
    bool enableSinAnimation = false;
};

}  // namespace duelgate
