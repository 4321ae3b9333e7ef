/*
 * Small helpers around scroll views: some pass pointer events on to an outer view, one draws page
 * dots, and others are bases or placeholders with little behaviour of their own. The forwarding
 * classes hold a single reference to the outer view and drop the event if it is null. The dots
 * have to be created by Initialize before UpdateUI has anything to mark.
 */
#include "game/ui/framework/ScrollHelpers.h"

#include "platform/collections/Lists.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(ChildCustomScroll);
REGISTER_COMPONENT(ScrollRectChild);
REGISTER_COMPONENT(PageScrollIconUI);
REGISTER_COMPONENT(PageScrollUI);
REGISTER_COMPONENT(FastScrollUI);
REGISTER_COMPONENT(IncludeCardScrollViewUI);

void ChildCustomScroll::Describe(Fields& fields) {
    fields.Optional("parentScrollRect", parentScrollRect);
}

void ChildCustomScroll::OnBeginDrag(const PointerEvent& event) {
    if (parentScrollRect) parentScrollRect->OnBeginDrag(event);
}

void ChildCustomScroll::OnDrag(const PointerEvent& event) {
    if (parentScrollRect) parentScrollRect->OnDrag(event);
}

void ChildCustomScroll::OnEndDrag(const PointerEvent& event) {
    if (parentScrollRect) parentScrollRect->OnEndDrag(event);
}

void ScrollRectChild::Describe(Fields& fields) {
    // Fills the same field as the base class but under a different key, and the base Describe is
    // not called, so "parentScrollRect" is not read here.
    fields.Optional("parentScrollRt", parentScrollRect);
}

void ScrollRectChild::OnScroll(const PointerEvent& event) {
    if (parentScrollRect) parentScrollRect->OnScroll(event);
}

void PageScrollIconUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("iconTemplate", iconTemplate);
    fields.Required("disableImage", disableImage);
    fields.Required("enableImage", enableImage);
}

void PageScrollIconUI::Initialize(int pageCount) {
    // Only the first call adds the template. With a pageCount of 4 it is joined by three copies; a
    // later call with 2 adds nothing and leaves four dots.
    if (icons.empty()) icons.push_back(iconTemplate);
    while (Lists::Count(icons) < pageCount) icons.push_back(MakeCopy(iconTemplate, GetObject()));
    UpdateUI(0);
}

void PageScrollIconUI::UpdateUI(int selectIndex) {
    // An index outside the list, such as -1, marks no dot as selected.
    for (int i = 0; i < Lists::Count(icons); ++i) icons[i]->SetSprite(i == selectIndex ? enableImage : disableImage);
}

void IncludeCardScrollViewUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardTemplate", cardTemplate);
    fields.Optional("scrollRect", scrollRect);
    fields.Optional("contentsRect", contentsRect);
}

}  // namespace duelgate
