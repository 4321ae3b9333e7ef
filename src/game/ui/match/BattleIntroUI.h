#pragma once

#include <string>

#include "game/core/ERankRating.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// The match's intro screen on the overlay canvas: both players, and the bar of the match's loading.
// PENDING: all but the declarations that the scene loader calls.
class BattleIntroUI : public UIBase {
public:
    void SetPlayerInfo(bool /*isMine*/, std::string /*nickname*/, std::string /*mainCardNo*/, ERankRating /*rating*/,
                       int /*rankScore*/) {}
    void SetMaxStep(int /*count*/) {}
    /// The bar shows (step + value) / the step count.
    void SetProgress(float /*value*/, int /*step*/) {}
};

}  // namespace duelgate
