#pragma once

#include <string>

#include "game/ui/match/InGameUI_FloatingText.h"

namespace duelgate {

/// Floats an income, in points.
class InGameUI_IncomeEffect : public InGameUI_FloatingText {
public:
    /// Moves itself over the world point first.
    void SetData(Vec3 newWorldTargetPos, float value);
    /// Rounded to one decimal, halves to even; "+" unless negative.
    void SetData(float value);
    void Close() override { UIBase::Close(); }

    static std::string IncomeText(float value);
    float Income() const { return income; }

private:
    float income = 0;
    Vec3 worldTargetPos{0};
};

}  // namespace duelgate
