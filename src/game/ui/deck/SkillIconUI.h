#pragma once

#include <optional>

#include "game/ui/deck/CardSkillUIData.h"
#include "game/ui/framework/UIBase.h"
#include "platform/routine/Event.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Image;
class Label;
class ScrollView;

/// The name and description of a skill, opened from its icon.
class SkillInfoPopUpUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(const CardSkillUIData& data) { skillUIData = data; }

    /// Shows the record's name and description, scrolled to the top; without a record it stays closed.
    void Open() override;

    /// Hides the pop-up and empties both texts.
    void Close() override;

    const std::optional<CardSkillUIData>& SkillUIData() const { return skillUIData; }

private:
    std::optional<CardSkillUIData> skillUIData;
    Ref<Label> skillName;
    Ref<Label> skillExplain;
    Ref<ScrollView> skillExplainScroll;
};

/// The icon of one of a card's skills. A tap runs `onClickEvent`, then opens the linked pop-up with the record.
class SkillIconUI : public UIBase, public PointerDownHandler, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;

    void SetData(const CardSkillUIData& data) { refData = data; }

    /// Only with a record: shows the icon with the record's picture.
    void Open() override;

    /// Hides the icon and forgets its record.
    void Close() override;

    void EnableSelectedFrame();
    void DisableSelectedFrame();
    void OpenSkillInfoPopUp();

    void OnPointerDown(const PointerEvent& /*event*/) override {}
    void OnPointerClick(const PointerEvent& event) override;

    int32_t SkillIndex() const { return skillIndex; }
    const std::optional<CardSkillUIData>& RefData() const { return refData; }
    Ref<SkillInfoPopUpUI> skillInfoPopUp;

    Event<> onClickEvent;

private:
    int32_t skillIndex = 0;
    std::optional<CardSkillUIData> refData;
    Ref<Image> icon;
    Ref<Image> selectedFrame;
};

}  // namespace duelgate
