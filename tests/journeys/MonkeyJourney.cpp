#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

// Under the sanitizers the programs run several times slower; a clock sped up as far would outrun them.
#if defined(__has_feature) && __has_feature(address_sanitizer)
constexpr double kClockSpeed = 1;
#else
constexpr double kClockSpeed = 3;
#endif

/// How often the monkey must find its way home, and how many Back presses and taps on close buttons it may take.
constexpr int kActionsBetweenReturns = 60;
constexpr int kStepsHome = 16;
/// A match cannot be left before its flag shows; the monkey plays on until then.
constexpr int kStepsOutOfMatch = 400;
/// The longest that the battle button's search may take before it falls back to the computer.
constexpr int kSearchSeconds = 120;
/// The reward screens of a package with a box take about three taps a card, up to thirty in all.
constexpr int kRewardTaps = 80;
/// In a match the monkey acts at most this often before it leaves it.
constexpr int kActionsInMatch = 120;

/// The controls that end the player's session on this device. The monkey leaves them alone, as its way home would
/// otherwise run through the sign-in.
constexpr const char* kSpared[] = {"Logout", "Move"};

/// The lobby's quit question, in each language that the options offer.
constexpr const char* kQuitQuestions[] = {"MessagePopUpUI/~Quit the game?", "MessagePopUpUI/~게임을 종료할까요?"};

/// What the driver's tree says of an object that shows.
struct Shown {
    std::string path;
    std::string place;
};

/// Every object that shows, by the driver's tree: indented names, each with "@x,y" and perhaps its text.
std::vector<Shown> ShownObjects(Client& player) {
    std::vector<Shown> shown;
    std::vector<std::string> names;
    for (const std::string& line : Text::Split(player.Do({"tree"}), '\n')) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const size_t depth = start / 2;
        const size_t end = line.find(' ', start);
        names.resize(depth);
        names.push_back(line.substr(start, end - start));
        const size_t at = line.find(" @", start);
        if (at == std::string::npos) continue;
        const size_t placeEnd = line.find(' ', at + 2);
        shown.push_back({Text::Join(names, "/"), line.substr(at + 1, placeEnd - at - 1)});
    }
    return shown;
}

bool IsSpared(const Shown& object) {
    for (const char* name : kSpared) {
        if (Text::Contains(object.path + "/", Format("/{0}/", name))) return true;
    }
    return false;
}

std::optional<int> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return TryParse<int>(value);
}

class Monkey {
public:
    Monkey(Journey& journey, unsigned seed) : journey(&journey), random(seed) {}

    /// A veteran in the lobby, on its first start.
    void Start() {
        player.emplace(EnterLobby(*journey, "monkey"));
        clients.push_back(&Player().GetProcess());
    }

    Client& Player() { return *player; }

    /// One random tap, drag, press of Back, typed word or pause.
    void Act() {
        RestartIfQuit();
        bool isInMatch = false;
        try {
            ActAtRandom();
            isInMatch = IsInMatch();
        } catch (const std::runtime_error&) {
            // The quit question's Yes ends the game; that is no crash if it ended well.
            if (Player().GetProcess().Wait(std::chrono::seconds(10)) != 0) throw;
        }
        ++actions;
        if (!isInMatch) {
            actionsInMatch = 0;
        } else if (actionsInMatch++ == 0) {
            ++matches;
        }
    }

    /// Whether the monkey should find its way home now: every so often in the lobby, and after a while in a match.
    bool ShouldReturn() const {
        return actionsInMatch > 0 ? actionsInMatch >= kActionsInMatch : actions % kActionsBetweenReturns == 0;
    }

    /// Whether a match, from its loading to its result, has taken the place of the lobby's scene.
    bool IsInMatch() { return Player().Refusal({"wait", "scene", "LobbyMain"}).has_value(); }

    /// Back to the lobby's home with Back presses, taps on close buttons and on the reward screens, which a tap
    /// continues, each as long as they last; out of a match also by ending each standby, surrendering once the flag
    /// shows and leaving the result. Fails, naming the screen, past the bound.
    void ReturnHome() {
        RestartIfQuit();
        int matchSteps = 0;
        int rewardTaps = 0;
        for (int steps = 0;; ++steps) {
            if (IsInMatch()) {
                if (++matchSteps > kStepsOutOfMatch) throw std::runtime_error("A match cannot be left: " + Screen());
                LeaveMatchStep();
                --steps;
                continue;
            }
            if (TapRewardScreen()) {
                if (++rewardTaps > kRewardTaps) throw std::runtime_error("The reward screens do not end: " + Screen());
                --steps;
                continue;
            }
            if (!Player().Refusal({"wait", "tappable", "Home/UserInfo/Battle"})) break;
            if (steps == kStepsHome) {
                throw std::runtime_error(
                    Format("{0} Back presses and taps on close buttons do not reach the lobby's home: {1}", kStepsHome,
                           Screen()));
            }
            // The back key asks to quit where nothing else takes it.
            if (AnswerQuitQuestion()) continue;
            if (steps % 3 == 2 && !Player().Refusal({"tap", "Close"})) {
                Player().Pause(0.5);
                continue;
            }
            Player().Back();
            Player().Pause(0.5);
        }
        actionsInMatch = 0;
        ++returns;
    }

    /// After a tap on the battle button: until the match's loading screen, as the monkey's own taps would mostly
    /// cancel the search, or until a notice says why there is none, as when the lobby refuses an unfilled deck.
    void WaitOutSearch() {
        for (int seconds = 0; seconds < kSearchSeconds; ++seconds) {
            if (!Player().Refusal({"wait", "scene", "LoadingScene"}) || !Player().Refusal({"wait", "LobbyMessageUI"}))
                return;
            Player().Pause(1);
        }
    }

    int Actions() const { return actions; }
    int Restarts() const { return restarts; }
    int Matches() const { return matches; }
    int Returns() const { return returns; }

    size_t Roll(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }

    /// The game's processes, one for each start.
    const std::vector<const Process*>& Clients() const { return clients; }

private:
    void ActAtRandom() {
        const size_t roll = Roll(100);
        if (roll < 10) {
            Player().Back();
        } else if (roll < 15) {
            Player().Pause(0.2 + Roll(20) / 10.0);
        } else if (roll < 18) {
            (void)Player().Refusal({"type", Roll(2) ? "monkey" : "원숭이 7"});
        } else {
            const std::vector<Shown> shown = Targets();
            if (shown.empty()) {
                Player().Pause(0.2);
                return;
            }
            const Shown& from = shown[Roll(shown.size())];
            if (roll < 30) {
                const Shown& to = shown[Roll(shown.size())];
                const std::string way =
                    Format("+{0},{1}", static_cast<int>(Roll(800)) - 400, static_cast<int>(Roll(800)) - 400);
                Player().Drag(from.place, Roll(2) ? to.place : way);
            } else if (roll < 34) {
                Player().Hold(from.place, 0.8);
            } else {
                Player().Tap(from.place);
            }
        }
    }

    std::vector<Shown> Targets() {
        std::vector<Shown> shown = ShownObjects(Player());
        std::erase_if(shown, IsSpared);
        return shown;
    }

    bool AnswerQuitQuestion() {
        for (const char* question : kQuitQuestions) {
            if (Player().Refusal({"wait", question})) continue;
            Player().Tap("MessagePopUpUI/No");
            Player().WaitGone("MessagePopUpUI");
            return true;
        }
        return false;
    }

    bool TapRewardScreen() {
        for (const Shown& object : ShownObjects(Player())) {
            if (!object.path.ends_with("/TakeRewardUI")) continue;
            Player().Tap(object.place);
            Player().Pause(0.5);
            return true;
        }
        return false;
    }

    void LeaveMatchStep() {
        for (const char* way : {"Result/Ok", "SurrenderPanel/Yes", "TopBar/Surrender", "BottomUI/Band/Complete"}) {
            if (!Player().Refusal({"tap", way})) {
                Player().Pause(0.5);
                return;
            }
        }
        if (Roll(4) == 0) (void)Player().Refusal({"tap", "Close"});
        Player().Pause(0.5);
    }

    /// Answering the quit question ends the game; a player would start it again.
    void RestartIfQuit() {
        if (Player().GetProcess().IsRunning()) return;
        ++restarts;
        player.emplace(journey->StartClient("monkey"));
        clients.push_back(&Player().GetProcess());
        Player().WaitScene("LobbyMain");
        Player().Wait("Home/UserInfo/Battle");
    }

    /// The objects near the top that show, to name a screen that the monkey is stuck on.
    std::string Screen() {
        std::vector<std::string> named;
        for (const Shown& object : ShownObjects(Player())) {
            if (std::ranges::count(object.path, '/') <= 2) named.push_back(object.path);
        }
        return Text::Join(named, ", ");
    }

    Journey* journey;
    std::mt19937 random;
    std::optional<Client> player;
    std::vector<const Process*> clients;
    int actions = 0;
    int actionsInMatch = 0;
    int restarts = 0;
    int matches = 0;
    int returns = 0;
};

/// Plays the monkey for its count of actions from its seed, both of which the environment may choose (a part of a
/// longer run adds its number to the seed); it goes home every so often and at the end, and no program may crash or
/// log an error.
void PlayMonkey(int defaultActions, unsigned part = 0) {
    const unsigned seed = FromEnvironment("DUELGATE_MONKEY_SEED").value_or(std::random_device()()) + part;
    const int count = FromEnvironment("DUELGATE_MONKEY_ACTIONS").value_or(defaultActions);
    std::printf("monkey seed %u, %d actions (DUELGATE_MONKEY_SEED, DUELGATE_MONKEY_ACTIONS)\n", seed, count);
    SCOPED_TRACE(Format("DUELGATE_MONKEY_SEED={0}", seed));

    Journey journey(kClockSpeed);
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    Monkey monkey(journey, seed);
    monkey.Start();
    try {
        while (monkey.Actions() < count) {
            monkey.Act();
            if (!monkey.ShouldReturn()) continue;
            monkey.ReturnHome();
            // The first time home, and then every other time, the monkey goes into a match against the computer.
            if ((monkey.Returns() == 1 || monkey.Roll(2) == 0) &&
                !monkey.Player().Refusal({"tap", "Home/UserInfo/Battle"})) {
                monkey.WaitOutSearch();
            }
        }
        monkey.ReturnHome();
        monkey.Player().Shot("home");
    } catch (const std::exception& error) {
        ADD_FAILURE() << "after " << monkey.Actions() << " actions: " << error.what();
        // What the monkey was stuck on, if the game still runs.
        if (monkey.Player().GetProcess().IsRunning()) {
            monkey.Player().Shot("stuck");
            std::ofstream(journey.ShotFolder() / "stuck-tree.txt") << monkey.Player().Do({"tree"});
        }
    }
    std::printf("monkey seed %u: %d actions, %d matches, %d restarts after quitting\n", seed, monkey.Actions(),
                monkey.Matches(), monkey.Restarts());

    std::vector<const Process*> programs = monkey.Clients();
    programs.push_back(&server);
    for (const Process* program : programs) {
        for (const std::string& line : Text::Split(program->Errors(), '\n')) {
            EXPECT_FALSE(Text::Contains(line, "[Error]")) << line;
        }
    }
}

// A veteran's game is played at random from a seed through the lobby and into the matches that the battle button
// finds: taps and drags on what shows, long presses, typing and the back key.
TEST(journey, monkey) {
    PlayMonkey(300);
}

// A hundred thousand actions, which one monkey under the sanitizers plays in about ten hours, in parts that run side
// by side, each with its own game, backend and seed.
constexpr int kSoakParts = 20;
class monkey_Soak : public testing::TestWithParam<int> {};

TEST_P(monkey_Soak, part) {
    PlayMonkey(100'000 / kSoakParts, GetParam());
}

INSTANTIATE_TEST_SUITE_P(journey, monkey_Soak, testing::Range(0, kSoakParts));

}  // namespace
}  // namespace duelgate::test
