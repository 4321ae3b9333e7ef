#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/RankingData.h"
#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/UIBase.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class CustomScrollItemCreator;
class Image;
class Label;

/// An older ranking list of the current and the last season, which nothing opens. Its rows read it by index.
class RankPopUpUI_Personal : public UIBase {
public:
    NAMED_MEMBER_ENUM(ESeason, Current, Last);

    /// The most rows of the current season that the list shows.
    static constexpr int maxPersonalCSRanking = 50;

    void Describe(Fields& fields) override;

    /// Does nothing but say so while a request runs.
    void Open() override;

    void SetRankingDatas(std::vector<UserRankingData> current, std::vector<UserRankingData> last);
    void UpdateView();

    /// The row of that season at that index; an empty row for an index or season that has none.
    UserRankingData GetItemData(int season, int index) const;

private:
    std::vector<UserRankingData> userCSRankingDatas;
    std::vector<UserRankingData> userLSRankingDatas;
    Ref<CustomScrollItemCreator> itemCreator;
    Ref<Object> userRankingInfoGroup;
    Ref<Label> notCSUserrankingLabel;
    Ref<Label> notLSUserRankingLabel;
};

/// A row of the older ranking list: place, nickname, rank mark and score of the current season's row of its index,
/// drawn whenever the list says "Info" or "Rank".
class CurrentSeasonUserRankingInfoUI : public CustomScrollItemUIBase {
public:
    void Describe(Fields& fields) override;
    void Listen(const std::string& message) override;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<UserRankingData> refData;
    Ref<Label> ranking;
    Ref<Label> userName;
    Ref<Image> rankMark;
    Ref<Label> rankScore;
};

}  // namespace duelgate
