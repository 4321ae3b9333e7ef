/*
 * Fills a list in a fixed order: lay the items out, put the content back at zero, then scroll it
 * to the wanted edge, since the last step measures the size that the first one gave. `itemDic`
 * maps an index to its copy, and the copies live under the scroll view's content, so replacing the
 * content also empties the map. Without a spawner on the template a copy is used again on later
 * fills; with one it is made anew.
 */
#include "game/ui/framework/CustomScrollItemCreator.h"

#include "game/ui/framework/CustomScrollItem.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/LineLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"

namespace duelgate {

REGISTER_COMPONENT(CustomScrollItemCreator);

void CustomScrollItemCreator::Describe(Fields& fields) {
    fields.Optional("itemTemplate", itemTemplate);
    fields.Optional("itemCount", itemCount);
    fields.Optional("lineCount", lineCount);
    fields.Optional("standardPos", standardPos);
}

void CustomScrollItemCreator::Verify() const {
    if (!scrollScript()) throw std::runtime_error("expected a CustomScroll beside the creator");
    // `FillGrid()` divides by one of these counts, depending on the direction.
    if (itemCount < 1 || lineCount < 1) throw std::runtime_error("expected an itemCount and a lineCount of at least 1");
    if (itemTemplate && !itemTemplate->FindComponent<CustomScrollItemUIBase>()) {
        throw std::runtime_error("expected an itemTemplate with a CustomScrollItemUIBase");
    }
}

void CustomScrollItemCreator::SetItem(int totalItemCount, EVerticalPosType initVertPos, EHorizontalPosType initHorizPos,
                                      bool directScroll) {
    if (!itemTemplate) return;
    if (totalItemCount <= 0) return ShowItems(0);

    CustomScroll& scroll = *scrollScript();
    switch (scroll.scrollType) {
        case ECustomScrollType::HORIZONTAL:
        case ECustomScrollType::VERTICAL: FillGrid(totalItemCount); break;
        case ECustomScrollType::VARIABLE_VERTICAL: FillColumn(totalItemCount); break;
        case ECustomScrollType::VARIABLE_HORIZONTAL: return;
        default: return Log::Error("{0}, ScrollType({1}) is not implemented!", Here(), scroll.scrollType);
    }
    scroll.Initizlie();
    // Aligns the content itself with the frame. Content 1000 high in a frame of 400, centred and
    // at scale 1, has its top at 500 against 200, so `TOP` moves it by -300.
    scroll.SetFocus(scroll.viewPortRtf()->GetObject(), initVertPos, initHorizPos, directScroll);
}

void CustomScrollItemCreator::CenterContent() const {
    UiRect& content = *scrollScript()->viewPortRtf();
    // Read before the anchors change and written back last, so the content keeps its size whatever
    // they do to it.
    const Vec2 size = content.Size();
    content.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    content.SetPivot(Vec2(0.5f));
    content.SetAnchoredPosition(Vec2(0));
    content.SetSize(size);
}

void CustomScrollItemCreator::FillGrid(int count) {
    CustomScroll& scroll = *scrollScript();
    const Ref<UiRect> content = scroll.viewPortRtf();
    const bool isVertical = scroll.scrollType == ECustomScrollType::VERTICAL;
    CenterContent();

    GridLayout& grid = *content->GetObject()->FindOrAddComponent<GridLayout>();
    grid.SetCellSize(itemTemplate->GetRect()->Size());
    grid.SetStartCorner(isVertical ? GridCorner::TopLeft : GridCorner::BottomLeft);
    grid.SetAlignment(scroll.childAlignment);
    const int across = isVertical ? itemCount : lineCount;
    // Rounds up, so that a part-filled last row or column counts: 10 items at 3 across give (10 +
    // 2) / 3 = 4.
    const int along = (count + across - 1) / across;
    if (isVertical) {
        grid.SetFixedColumns(across);
    } else {
        grid.SetFixedRows(across);
    }
    scroll.ScrollRect()->vertical = isVertical;
    scroll.ScrollRect()->horizontal = !isVertical;
    ShowItems(count);

    // The spacing counts once for each column and row, which leaves a gap after the last.
    const Vec2 cells = isVertical ? Vec2(across, along) : Vec2(along, across);
    // Three columns and four rows of 100 by 50 cells, with a spacing of 10 and no padding, need
    // 330 by 240; a larger frame wins on its axis.
    content->SetSize(
        glm::max(cells * (grid.CellSize() + grid.Spacing()) + grid.Padding().Total(), scroll.frameRtf()->Size()));
    // Tested before `SetFocus()` scrolls the content, so the answer turns on size and not on the
    // place scrolled to.
    scroll.isCanScroll = !scroll.IsInsideMask(content);
}

void CustomScrollItemCreator::FillColumn(int count) {
    CenterContent();
    if (scrollScript()->viewPortRtf()->FindComponent<GridLayout>()) ReplaceGridByColumn();

    const Ref<Object> content = scrollScript()->viewPortRtf()->GetObject();
    ColumnLayout& column = *content->FindComponent<ColumnLayout>();
    column.SetAlignment(Alignment::Top);
    column.SetWidths(ChildSizing::Own);
    column.SetHeights(ChildSizing::Own);
    ShowItems(count);
    Layouts::RunNow(content);  // The first place is worked out from its height.
}

void CustomScrollItemCreator::ReplaceGridByColumn() {
    const Ref<UiRect> old = scrollScript()->viewPortRtf();
    const Ref<GridLayout> grid = old->FindComponent<GridLayout>();
    const Ref<Object> content = Object::Create("Content", old->GetObject()->Parent());
    content->AddComponent<UiRect>()->SetSize(scrollScript()->frameRtf()->Size());
    const Ref<ColumnLayout> column = content->AddComponent<ColumnLayout>();
    column->SetPadding(grid->Padding());
    column->SetSpacing(grid->Spacing().y);
    content->AddComponent<SizeFitter>();
    // The new content is handed over before the old one goes, so the scroll view is not left with
    // a destroyed object.
    scrollScript()->ScrollRect()->SetContent(content->GetRect());
    old->GetObject()->DestroyNow();
    // The copies went with the old content. A leftover entry would make `ShowItem()` reach for an
    // object that is gone.
    itemDic.Clear();
}

void CustomScrollItemCreator::ShowItems(int count) {
    for (int index = 0; index < count; ++index) ShowItem(index);
    // Fills run from 0 up, so the map has no gaps. After 5 items, a fill of 3 hides 3 and 4, and
    // `Count()` stays 5.
    for (int index = count; index < itemDic.Count(); ++index) itemDic.At(index)->SetActive(false);
}

void CustomScrollItemCreator::ShowItem(int index) {
    const auto spawner = itemTemplate->FindComponent<ICustomScrollItemSpawner>();
    if (const Ref<Object> kept = itemDic.ValueOr(index)) {
        if (!spawner) return kept->SetActive(true);
        // The spawner may choose another template for this index this time.
        kept->DestroyNow();
    }

    // It knows its index before it wakes and asks for its data.
    const Ref<Object> item = MakeInactiveCopy(spawner ? spawner->GetCustomScrollItem(index) : itemTemplate,
                                              scrollScript()->viewPortRtf()->GetObject());
    item->SetSiblingPlace(index);
    item->SetLocalRotation(kNoRotation);
    item->SetLocalPosition(Vec3(0));
    // `Verify()` looks only at `itemTemplate`, so a spawner's templates must have this component
    // too.
    const auto script = item->FindComponent<CustomScrollItemUIBase>();
    script->itemIndex = index;
    itemDic.Set(index, item);
    item->SetActive(true);
    script->Initialize();
}

}  // namespace duelgate
