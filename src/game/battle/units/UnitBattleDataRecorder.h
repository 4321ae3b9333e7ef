#pragma once

namespace duelgate {

/// What one unit did in the current battle phase. Kept on the server.
struct UnitBattleDataRecorder {
    void Initialize(bool isDefenderUnit, int battleTurn) {
        isDefender = isDefenderUnit;
        turn = battleTurn;
        giveDamage = recvDamage = giveDamageToPortal = 0;
    }

    bool isDefender = false;  ///< It stood in standby when the battle phase began.
    int turn = 0;
    int giveDamage = 0;          ///< By its normal attacks.
    int recvDamage = 0;          ///< On hit points, after shields.
    int giveDamageToPortal = 0;  ///< To the enemy nexus.
};

}  // namespace duelgate
