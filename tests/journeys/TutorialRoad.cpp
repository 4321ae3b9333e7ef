/*
 * Plays the tutorial match through by touch alone, taking a shot at each stage. The opening runs
 * in a fixed order: one message window, the complete button, a guided cast, two more windows, then
 * a guided standby. After that a polling loop answers whichever guide shows until the result's
 * button appears. Nothing is returned; the player is left on the result screen.
 */
#include "journeys/TutorialRoad.h"

#include <string>

#include "journeys/TutorialSteps.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// Taps a message series away, window by window, shooting each.
void ReadSeries(Client& player, const std::string& shot, int windows) {
    for (int window = 1; window <= windows; ++window) {
        player.Do({"wait", "Guides/Series", "within", "60"});
        player.Pause(0.3);
        player.Shot(Format("{0}-{1}", shot, window));
        player.Tap("Guides/BackPannel");
        // Without this wait the next pass could find the same window still closing and count it
        // twice.
        player.Do({"wait", "gone", "Guides/Series", "within", "10"});
    }
}

/// Plays a standby as its guides say: each guided card onto its target, then the complete button.
void PlayGuidedStandby(Client& player, const std::string& shot) {
    for (int card = 1; card <= 10; ++card) {
        player.Do({"wait", "Guides/Pointer", "within", "60"});
        player.Pause(0.3);
        // The hand also points at the complete button, so the wait above ends for either guide and
        // this check tells them apart.
        if (ShowsNow(player, "Guides/Complete")) break;
        player.Shot(Format("{0}-card{1}", shot, card));
        TapPointed(player);
        player.Pause(0.4);
        TapPointed(player);
        player.Pause(1.6);
    }
    player.Shot(Format("{0}-complete", shot));
    player.Tap("BottomUI/Band/Complete");
}

/// Casts the guided spell on the guided target.
void CastGuidedSpell(Client& player, const std::string& shot) {
    CastAsGuided(player, shot, shot + "-target");
}

}  // namespace

void WinTutorialMatchByGuides(Client& player, std::string_view shot) {
    const std::string name(shot);
    ReadSeries(player, name + "-standby-11", 1);
    player.Wait("Guides/Complete");
    player.Shot(name + "-complete-11");
    player.Tap("BottomUI/Band/Complete");
    player.Do({"wait", "Guides/SpellLeft", "within", "90"});
    CastGuidedSpell(player, name + "-monster");

    ReadSeries(player, name + "-standby-12-lesson", 2);
    PlayGuidedStandby(player, name + "-standby-12");

    int casts = 0;
    for (int polls = 0; polls < 240 && !ShowsNow(player, "Result/Ok"); ++polls) {
        if (ShowsNow(player, "Guides/Pointer")) {
            // The hand shows in standbys and battles alike; the complete button in the band marks
            // a standby.
            if (ShowsNow(player, "BottomUI/Band/Complete")) {
                PlayGuidedStandby(player, name + "-standby-13");
            } else {
                CastGuidedSpell(player, Format("{0}-battle-cast-{1}", name, ++casts));
            }
            continue;
        }
        player.Pause(0.5);
    }
    // Polling may run out first: 240 idle passes pause for only about 120 s.
    player.Do({"wait", "Result/Ok", "within", "240"});
    player.Pause(1.5);
    player.Shot(name + "-result");
}

}  // namespace duelgate::test
