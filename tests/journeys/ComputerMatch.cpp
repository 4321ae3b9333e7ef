#include "journeys/ComputerMatch.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "journeys/Client.h"
#include "journeys/LocalBackend.h"
#include "platform/render/Bitmap.h"
#include "platform/storage/DataNode.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/Folders.h"

namespace duelgate::test {
namespace {

/// A spot of the north's own half for each card, apart from the others, moved on each turn so that earlier units are
/// not in the way.
std::string NorthSpot(int card, int turn) {
    return Format("@{0},0,{1}", 4 * (card - 3), -14 - 3 * (turn / 2 % 4));
}

/// Whether the game's log, from `from` on, says that the server took the card of the hand slot and dealt another.
bool TookCard(const Process& game, size_t from, int slot) {
    const std::string log = game.Errors();
    const std::string slotText = Format(" HandIdx({0}) ", slot);
    for (size_t at = log.find("RpcSetHandCard, ", from); at != std::string::npos;
         at = log.find("RpcSetHandCard, ", at + 1)) {
        if (log.substr(at, log.find('\n', at) - at).find(slotText) != std::string::npos) return true;
    }
    return false;
}

/// Where the object shows on the screen, as the driver's tree gives it; nothing while it does not show.
std::string SpotOf(Client& player, std::string_view selector) {
    const std::string tree = player.Do({"tree", selector});
    const size_t at = tree.find('@');
    return at == std::string::npos ? std::string() : tree.substr(at, tree.find_first_of(" \n", at) - at);
}

/// The price of every card, as the tables of content/tables/cards give it: a character's "Cost", a spell's "cost".
std::map<std::string, int, std::less<>> CardCosts() {
    std::map<std::string, int, std::less<>> costs;
    for (const auto& file : std::filesystem::directory_iterator(SourceFolder() / "content/tables/cards")) {
        const DataNode tables = DataNode::ReadYaml(file.path());
        if (const DataNode* characters = tables.Find("characters")) {
            for (const auto& [cardNo, row] : characters->Entries()) {
                if (const DataNode* cost = row.Find("Cost")) costs[cardNo] = cost->AsInt();
            }
        }
        if (const DataNode* spells = tables.Find("spells")) {
            for (const auto& [cardNo, row] : spells->Entries()) {
                const DataNode* json = row.Find("Json");
                if (const DataNode* cost = json ? json->Find("cost") : nullptr) costs[cardNo] = cost->AsInt();
            }
        }
    }
    return costs;
}

}  // namespace

std::vector<std::string> HandOf(const Process& game) {
    const std::string log = game.Errors();
    constexpr std::string_view kDealt = "RpcSetAllHandCard, PlayerId(";
    const size_t dealt = log.rfind(kDealt);
    if (dealt == std::string::npos) return {};
    const std::string line = log.substr(dealt, log.find('\n', dealt) - dealt);
    const std::string id = line.substr(kDealt.size(), line.find(')') - kDealt.size());
    const size_t keysAt = line.find("CardKeys(") + std::string_view("CardKeys(").size();
    std::vector<std::string> hand = Text::Split(line.substr(keysAt, line.rfind(')') - keysAt), ',');
    const std::string taken = Format("RpcSetHandCard, PlayerId({0}) HandIdx(", id);
    for (size_t at = log.find(taken, dealt); at != std::string::npos; at = log.find(taken, at + 1)) {
        const size_t slotAt = at + taken.size();
        const size_t slot = std::stoul(log.substr(slotAt, log.find(')', slotAt) - slotAt));
        const size_t keyAt = log.find("CardKey(", slotAt) + std::string_view("CardKey(").size();
        if (slot < hand.size()) hand[slot] = log.substr(keyAt, log.find(')', keyAt) - keyAt);
    }
    return hand;
}

int CardCost(std::string_view cardNo) {
    static const std::map<std::string, int, std::less<>> costs = CardCosts();
    const auto found = costs.find(cardNo);
    if (found == costs.end()) throw std::runtime_error(Format("The tables price no card {0}", cardNo));
    return found->second;
}

bool IsUnitCard(std::string_view cardNo) {
    return cardNo.starts_with('C') && !cardNo.starts_with("C2");
}

int Water(Client& player) {
    player.Do({"wait", "tappable", "BottomUI/Band/Complete", "within", "120"});
    return std::stoi(player.Text("BottomUI/Band/Resources/Cost/Value"));
}

void Reroll(Client& player) {
    const int dealt = CountLines(player.GetProcess(), "RpcSetAllHandCard, ");
    player.Tap("BottomUI/Band/Reroll");
    for (int polls = 0; CountLines(player.GetProcess(), "RpcSetAllHandCard, ") == dealt; ++polls) {
        if (polls == 120) throw std::runtime_error("No new hand is dealt");
        player.Pause(0.25);
    }
    player.Wait("Hand/Rest/Card5");
}

std::optional<int> PlaceUnit(Client& player, int water, const std::function<std::string(int)>& place,
                             std::string_view sign) {
    // A hand is dealt before the standby opens, but its line may still be on its way.
    for (int polls = 0; HandOf(player.GetProcess()).empty(); ++polls) {
        if (polls == 40) throw std::runtime_error("No hand is dealt");
        player.Pause(0.25);
    }
    for (;;) {
        const std::vector<std::string> hand = HandOf(player.GetProcess());
        std::vector<int> units;
        for (size_t slot = 0; slot < hand.size(); ++slot) {
            if (IsUnitCard(hand[slot]) && CardCost(hand[slot]) <= water) units.push_back(static_cast<int>(slot) + 1);
        }
        std::ranges::stable_sort(units, {}, [&](int card) { return CardCost(hand[card - 1]); });
        for (const int unit : units) {
            const size_t before = player.GetProcess().Errors().size();
            const auto onlyThis = [&](int card) { return card == unit ? place(card) : std::string(); };
            if (!PlayCardsUntil(player, onlyThis, sign)) {
                // A unit that stands without the sign has still cost its water.
                if (TookCard(player.GetProcess(), before, unit - 1)) water -= CardCost(hand[unit - 1]);
                continue;
            }
            for (int polls = 0; polls < 40 && !TookCard(player.GetProcess(), before, unit - 1); ++polls) {
                player.Pause(0.25);
            }
            return water - CardCost(hand[unit - 1]);
        }
        if (water <= kRerollCost) return std::nullopt;
        Reroll(player);
        water -= kRerollCost;
    }
}

bool PlayCardsUntil(Client& player, const std::function<std::string(int)>& place, std::string_view sign) {
    // The cards stay locked in the hand until the standby opens, which is when its Complete can be touched.
    player.Do({"wait", "tappable", "BottomUI/Band/Complete", "within", "120"});
    constexpr std::string_view kToast = "LobbyMessageUI";
    for (int card = 1; card <= 5; ++card) {
        const std::string name = Format("Hand/Card{0}", card);
        const std::string spot = place(card);
        if (spot.empty() || player.Refusal({"wait", name})) continue;
        // A toast of the card before would read as a refusal of this one.
        player.Do({"wait", "gone", kToast});
        const size_t before = player.GetProcess().Errors().size();
        // The slot of the card, once a card that is still being dealt has come to rest in it.
        std::string home = SpotOf(player, name);
        for (int polls = 0; polls < 40; ++polls) {
            const std::string now = SpotOf(player, name);
            if (now == home) break;
            home = now;
        }
        player.Drag(name, spot);
        // Until the sign shows, the client refuses the card, or the server has taken it: then its unit stands, or it
        // was a building without a lock, or a spell. A card that the client sends to the server leaves its slot, and
        // one that is back in its slot was not sent, such as a unit dropped on a stone, or was given back: nothing
        // more comes of it.
        for (int polls = 0; polls < 40; ++polls) {
            if (player.Shows(sign)) return true;
            if (player.Shows(kToast)) break;
            if (TookCard(player.GetProcess(), before, card - 1)) {
                if (!player.Refusal({"wait", sign}, 1)) return true;
                break;
            }
            if (SpotOf(player, name) == home && !TookCard(player.GetProcess(), before, card - 1)) break;
            player.Pause(0.25);
        }
        player.Shot(Format("not-card-{0}", card));
    }
    return false;
}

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
