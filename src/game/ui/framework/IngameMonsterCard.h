#pragma once

#include <optional>

#include "game/ui/framework/UIBase.h"
#include "game/ui/match/IngameMonstCardData.h"

namespace duelgate {

class Image;
class Label;

/// One kind of monster in the panel of the next wave.
class IngameMonsterCard : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(IngameMonstCardData newData) { data = std::move(newData); }
    void Open() override;
    void Close() override;

    int itemIdx = 0;

private:
    std::optional<IngameMonstCardData> data;
    Ref<Image> cardImage;
    Ref<Image> cardFrame;
    Ref<Label> countTxt;
};

}  // namespace duelgate
