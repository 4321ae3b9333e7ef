#include "journeys/ComputerMatch.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "journeys/Client.h"
#include "journeys/LocalBackend.h"
#include "platform/render/Bitmap.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// A spot of the north's own half for each card, apart from the others, moved on each turn so that earlier units are
/// not in the way.
std::string NorthSpot(int card, int turn) {
    return Format("@{0},0,{1}", 4 * (card - 3), -14 - 3 * (turn / 2 % 4));
}

}  // namespace

bool PlayPhase(Client& player, int phase, PhasePlay play) {
    for (int polls = 0; !player.Shows("TurnBanner/Plate"); ++polls) {
        if (player.Shows("Result/Ok")) return false;
        if (polls == 480) throw std::runtime_error("No phase begins");
        player.Pause(0.5);
    }
    player.WaitGone("TurnBanner/Plate");
    if (player.Shows("BottomUI/Band/Complete")) {
        for (int card = 1; card <= 5; ++card) {
            const std::string name = Format("Hand/Card{0}", card);
            if (!player.Shows(name)) continue;
            for (const std::string& place :
                 {NorthSpot(card, phase), std::string("LeftStone"), std::string("RightStone")}) {
                if (player.Refusal({"drag", name, place})) break;
                player.Pause(0.3);
                if (!player.Shows(name)) break;
            }
        }
        for (int unit = 0; play.pressesLocks && unit < 8; ++unit) {
            if (player.Refusal({"tap", "IngameUI_UnitLockBtn"})) break;
            player.Pause(0.2);
        }
        if (phase < play.shotPhases) player.Shot(Format("4-standby-{0}", phase));
        (void)player.Refusal({"tap", "BottomUI/Band/Complete"});
    } else {
        player.Pause(1);
        for (const char* stone : {"LeftSpell/Button", "RightSpell/Button"}) {
            if (player.Refusal({"tap", stone})) continue;
            (void)player.Refusal({"drag", "@0,0,12", "+0,20"});
        }
        if (phase < play.shotPhases) player.Shot(Format("5-battle-{0}", phase));
    }
    return true;
}

double FirstTouchTimerFill(Client& player, std::string_view name) {
    player.Do({"wait", "tappable", "BottomUI/Band/Complete", "within", "120"});
    player.Pause(0.5);  // Until the panel has risen into its place.
    return TimerFill(player, name);
}

double TimerFill(Client& player, std::string_view name) {
    // The bar's row, across the track inside its rim; a lit part is green, yellow or red, the track dark blue.
    const std::string tree = player.Do({"tree", "BottomUI/Band/Timer"});
    const std::string file = Format("{0}/{1}.png", player.ShotFolder().string(), name);
    player.Shot(name);
    const Bitmap shot = Bitmap::Decode(ReadFile(file).value()).value();
    const size_t at = tree.find(',', tree.find(" @"));
    const int row = shot.Size().y - static_cast<int>(std::stof(tree.substr(at + 1)) * shot.Size().x / 1080);
    int lit = 0;
    const int from = shot.Size().x * 6 / 54;
    const int to = shot.Size().x * 52 / 54;
    for (int x = from; x < to; ++x) {
        const Pixel pixel = shot.At(x, row);
        if (pixel.r > 150 || pixel.g > 150) ++lit;
    }
    return static_cast<double>(lit) / (to - from);
}

bool LeaveResult(Client& player, std::string_view shot) {
    // The lobby logs its judgement of the best rank once its scene has opened, later on a loaded machine. Its last
    // word says whether the pop-up opens, so that a line still being written counts as neither.
    const auto count = [&](std::string_view word) { return CountLines(player.GetProcess(), word); };
    const int shown = count("PopUp(shown)");
    const int judged = shown + count("PopUp(none)");
    player.Tap("Result/Ok");
    player.Do({"wait", "scene", "LobbyMain", "within", "60"});
    for (int polls = 0; count("PopUp(shown)") + count("PopUp(none)") == judged; ++polls) {
        if (polls == 300) throw std::runtime_error("The lobby does not judge the best rank");
        player.Pause(0.2);
    }
    if (count("PopUp(shown)") == shown) return false;
    player.Do({"wait", "RankUpdatePopUp/Ok", "within", "60"});
    if (!shot.empty()) {
        player.Pause(1);
        player.Shot(shot);
    }
    player.Tap("RankUpdatePopUp/Ok");
    player.WaitGone("RankUpdatePopUp/Window");
    return true;
}

void SurrenderAndGoBackToTheLobby(Client& first, Client& second) {
    SurrenderOnceAllowed(first, second);
    first.Shot("3-first-result");
    second.Shot("3-second-result");
    EXPECT_EQ(CountLines(first.GetProcess(), "RpcGameEnd, Result(LOSE)"), 1);
    EXPECT_EQ(CountLines(second.GetProcess(), "RpcGameEnd, Result(WIN)"), 1);
    for (Client* player : {&first, &second}) {
        LeaveResult(*player);
        player->Wait("Home/UserInfo/Battle/~Battle");
    }
    first.Shot("4-first-lobby");
    second.Shot("4-second-lobby");
}

}  // namespace duelgate::test
