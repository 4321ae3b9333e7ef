#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Animator;
class Image;
class Label;
class UiRect;
class Unit;

/// A card's energy drawn out over a unit: its picture, frame and the cost it gives, for 2 s.
class InGameUI_CardEnergyExtract : public Component {
public:
    static constexpr std::string_view kPoolKey = "ExtractorEffect";

    void Describe(Fields& fields) override;

    /// `cost` in points.
    void Set(const std::string& key, Ref<Unit> unit, float cost);
    void Open();

private:
    Routine EndLater();

    Ref<UiRect> rtf;
    Ref<Image> frameImg;
    Ref<Image> cardImg;
    Ref<Label> costTxt;
    Ref<Animator> animator;
};

}  // namespace duelgate
