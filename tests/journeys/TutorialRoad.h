#pragma once

#include <string_view>

#include "journeys/Client.h"

namespace duelgate::test {

/// Plays the tutorial match from its first standby to its result screen doing only what its guides point at: the
/// words of each standby tapped away, each guided card onto its target, each guided cast, then the complete button.
/// Shots are named after `shot`.
void WinTutorialMatchByGuides(Client& player, std::string_view shot);

}  // namespace duelgate::test
