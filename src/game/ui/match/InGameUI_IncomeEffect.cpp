/*
 * Shows an income as a signed text with at most one decimal, optionally placed over a point of the
 * world first. Both the stored value and the text come from the same rounding.
 */
#include "game/ui/match/InGameUI_IncomeEffect.h"

#include <cmath>

#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_IncomeEffect);

namespace {

/// To one decimal, halves to the even tenth.
float RoundToTenth(float value) {
    // The default rounding mode sends halves to the even side: 0.25 becomes 2.5 tenths, then 2,
    // giving 0.2, while 0.75 gives 0.8.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 10) / 10);
}

}  // namespace

std::string InGameUI_IncomeEffect::IncomeText(float value) {
    const float rounded = RoundToTenth(value);
    // Whole tenths avoid float digits in the text. The sign is written separately because -5 / 10
    // is 0 and would lose it: -0.5 gives "-0.5", and 2 gives "+2".
    const int tenths = static_cast<int>(std::lround(rounded * 10));
    const std::string number =
        tenths % 10 == 0 ? std::to_string(tenths / 10)
                         : Format("{0}{1}.{2}", tenths < 0 ? "-" : "", std::abs(tenths) / 10, std::abs(tenths) % 10);
    return rounded >= 0 ? "+" + number : number;
}

void InGameUI_IncomeEffect::SetData(Vec3 newWorldTargetPos, float value) {
    worldTargetPos = newWorldTargetPos;
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    // Without a manager or main camera the position stays as it was, but the text is still set.
    if (ui && Camera::Main()) {
        GetObject()->SetLocalPosition(
            UIHelper::WorldToScreenLocalPoint(Camera::Main(), ui->MainCanvasRtf(), worldTargetPos));
    }
    SetData(value);
}

void InGameUI_IncomeEffect::SetData(float value) {
    GetObject()->SetLocalRotation(kNoRotation);
    income = RoundToTenth(value);
    costTxt->SetText(IncomeText(value));
}

}  // namespace duelgate
