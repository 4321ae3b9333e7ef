/*
 * Steers the running game by commands, one to a line, and answers each on standard output with
 * `ok` or `fail:` and a reason. Serve takes the lines in turn, and Obey finds the verb and the
 * time limit. The verbs wait through WaitOut, aim through Locate and act through Send, giving way
 * to the frame loop while they wait. They share the fields `limitSeconds` and `place`, which works
 * because a command ends before the next one is read.
 */
#include "tools/driver/Driver.h"

#include <chrono>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include <malloc.h>
#if defined(__has_feature) && __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#endif

#include "platform/collections/Lists.h"
#include "platform/input/Input.h"
#include "platform/loop/FrameLoop.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Settings.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Canvas.h"

namespace duelgate::tools {
namespace {

constexpr float kDefaultLimitSeconds = 30;
constexpr float kDefaultDragSeconds = 0.4f;
// However short the drag, the pointer passes through places in between and does not jump to its
// end.
constexpr int kFewestDragFrames = 4;
/// Longer than any step of a journey waits, however slow the machine.
constexpr float kLongestLimitSeconds = 3'600;

const SettingKeys kKeys({"driver"}, {"driver.limit"},
                        [] { Settings::GetFloat("driver.limit", kDefaultLimitSeconds, 0.1f, kLongestLimitSeconds); });

/// An object that moves less than this in a frame can be aimed at: one that only bobs or pulses must not be waited for.
constexpr float kSteadyPixels = 2;

/// The first object of a selector that passes, or why there is none.
struct Choice {
    Choice(const std::string& selector, SightTest whyNot) : obstacle(selector + " is missing") {
        // The reason kept is that of the first active candidate, which tells more than that of an
        // inactive one. With an inactive A, then an active B and C, A's reason is replaced by B's,
        // and C's is left out. With no candidate at all, "is missing" stands.
        bool blamesActive = false;
        for (const Ref<Object> candidate : Select(selector)) {
            const auto reason = whyNot(candidate);
            if (!reason) {
                object = candidate;
                obstacle.reset();
                return;
            }
            if (!blamesActive) obstacle = candidate->Path() + " " + *reason;
            blamesActive |= candidate->IsActiveInHierarchy();
        }
    }

    // Set when a candidate passed; otherwise `obstacle` holds the reason. There is always exactly
    // one of the two.
    Ref<Object> object;
    std::optional<std::string> obstacle;
};

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    // Quotes keep words together: `type "two words"` gives two entries, the second with the space
    // in it.
    for (std::string word; stream >> std::quoted(word);) words.push_back(word);
    return words;
}

const std::string& WordAt(const std::vector<std::string>& words, int index) {
    // Expects at least the verb in `words`; Serve passes no empty line on.
    if (!Lists::HasIndex(words, index)) throw std::runtime_error(words[0] + " needs more words");
    return words[index];
}

void Print(std::string_view text) {
    // The mark at the start of every line tells printed text from the `ok` or `fail:` that closes
    // a command.
    for (const std::string& line : Text::Split(text, '\n')) std::cout << "| " << line << '\n';
}

void PrintShown(const std::vector<Ref<Object>>& objects) {
    std::vector<std::string> lines;
    for (const Ref<Object> object : objects) ListShown(object, lines);
    for (const std::string& line : lines) Print(line);
}

/// "x,y" in canvas units, or "x,y,z" in the world.
Vec2 ReadPoint(std::string_view text) {
    const auto numbers = Lists::Map(Text::Split(text, ','), &Parse<float>);
    if (numbers.size() == 3) return Camera::Main()->WorldToScreen({numbers[0], numbers[1], numbers[2]});
    if (numbers.size() != 2) throw std::runtime_error(Format("expected x,y or x,y,z, found {0}", text));
    // At a canvas scale of 2, `100,50` means the place 200,100 on the screen.
    return Vec2(numbers[0], numbers[1]) * Canvas::Scale();
}

/// What the program holds from the allocator. The sanitizer's allocator keeps freed blocks a while, which it does not
/// count.
size_t AllocatedBytes() {
#if defined(__has_feature) && __has_feature(address_sanitizer)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // Large blocks get a mapping of their own, which glibc counts in `hblkhd` and not in
    // `uordblks`, so both are needed.
    return info.uordblks + info.hblkhd;
#endif
}

/// Ends when the game has seen the event.
Routine Send(InputEvent event) {
    Input::Queue(std::move(event));
    // Without this wait, a press and its release could be queued together, with no time for the
    // game to act on the press.
    co_await While(&Input::HasQueuedEvents);
}

}  // namespace

int Driver::Run(const CommandLine& commandLine) {
    DesktopApp app(commandLine, DesktopApp::Output::OnlyScreenshots);
    const Ref<Object> object = Object::Create("Driver");
    Scenes::Keep(object);
    object->AddComponent<Driver>()->window = &app.GetWindow();
    return app.Run();
}

Routine Driver::Serve() {
    while (!input.HasEnded()) {
        const Words words = SplitWords(input.Next().value_or(""));
        // No line yet and an empty line are treated alike: a frame passes and no answer is given.
        if (words.empty()) {
            co_await NextFrame();
            continue;
        }
        try {
            co_await Obey(words);
            // `endl` also flushes, so a reader at the other end of a pipe gets the answer, and the
            // text printed before it, without delay.
            std::cout << "ok" << std::endl;
        } catch (const std::exception& error) {
            // An answer is one line, so breaks in the message become spaces. The loop then goes on
            // with the next command.
            std::cout << "fail: " << Text::Replace(error.what(), "\n", " ") << std::endl;
        }
    }
    FrameLoop::Quit();
}

Routine Driver::Obey(Words words) {
    static const std::map<std::string, Routine (Driver::*)(Words)> kVerbs = {
        {"wait", &Driver::WaitFor},   {"tap", &Driver::Tap},    {"drag", &Driver::Drag},
        {"type", &Driver::Type},      {"key", &Driver::Press},  {"text", &Driver::PrintText},
        {"tree", &Driver::PrintTree}, {"shot", &Driver::Shoot}, {"memory", &Driver::PrintMemory},
    };
    const auto verb = kVerbs.find(words[0]);
    if (verb == kVerbs.end()) throw std::runtime_error("there is no verb " + words[0]);

    // Set anew for each command, so that a `within` does not carry over to the next.
    limitSeconds = Settings::GetFloat("driver.limit", kDefaultLimitSeconds);
    // `wait Door within 5` sets the limit to 5 and leaves `wait Door` for the verb, which thus
    // need not know of limits.
    if (words.size() > 2 && words[words.size() - 2] == "within") {
        limitSeconds = Parse<double>(words.back());
        words.resize(words.size() - 2);
    }
    co_await (this->*verb->second)(words);
}

Routine Driver::WaitFor(Words words) {
    const std::string first = WordAt(words, 1);
    // A number is a pause, and `scene`, `gone` and `tappable` are fixed words; anything else is
    // taken as a selector that must show.
    if (const auto seconds = TryParse<float>(first)) {
        co_await RealSeconds(*seconds);
    } else if (first == "scene") {
        const std::string name = WordAt(words, 2);
        // The test may refer to local variables, because this routine stays suspended, with them
        // alive, until the wait is over.
        co_await WaitOut(
            [&] { return Scenes::IsLoaded(name) ? std::nullopt : std::optional(name + " is not loaded"); });
    } else if (first == "gone") {
        co_await WaitOut([&] {
            // Both a missing object and a hidden one count as gone.
            const Choice shown(WordAt(words, 2), &WhyHidden);
            return shown.object ? std::optional(shown.object->Path() + " still shows") : std::nullopt;
        });
    } else if (first == "tappable") {
        co_await WaitOut([&] { return Choice(WordAt(words, 2), &WhyUntappable).obstacle; });
    } else {
        co_await WaitOut([&] { return Choice(first, &WhyHidden).obstacle; });
    }
}

Routine Driver::Tap(Words words) {
    const float holdSeconds = Parse<float>(Lists::ValueOr(words, 2, "0"));
    // Waits until the object can be tapped and leaves its position in `place`, where press and
    // release both go.
    co_await Locate(WordAt(words, 1), &WhyUntappable);
    co_await Send(MouseButtonChanged{place, true});
    if (holdSeconds > 0) co_await RealSeconds(holdSeconds);
    co_await Send(MouseButtonChanged{place, false});
}

Routine Driver::Drag(Words words) {
    const std::string where = WordAt(words, 2);
    const float seconds = words.size() > 3 ? Parse<float>(words[3]) : kDefaultDragSeconds;
    // Both calls of Locate write `place`, so the destination is saved before the start is looked
    // for. The start comes last, to be fresh when the button goes down. A `+` gives a distance
    // from the start and needs no search.
    if (!where.starts_with('+')) co_await Locate(where, &WhyHidden);
    const Vec2 destination = place;
    co_await Locate(words[1], &WhyUndraggable);
    const Vec2 from = place;
    // From 300,200 with `+50,0` and a canvas scale of 2, the drag ends at 400,200.
    const Vec2 to = where.starts_with('+') ? from + ReadPoint(where.substr(1)) : destination;

    co_await Send(MouseButtonChanged{from, true});
    // At 60 frames a second, 0.4 seconds make 24 moves, while 0.01 seconds would make 1 and are
    // raised to 4. The last move has the share 1 and so lands on the destination itself.
    const int frames = std::max(kFewestDragFrames, RoundHalfAway(seconds * FrameLoop::FrameRate()));
    for (int frame = 1; frame <= frames; ++frame) co_await Send(MouseMoved{glm::mix(from, to, 1.0f * frame / frames)});
    co_await Send(MouseButtonChanged{to, false});
}

Routine Driver::Type(Words words) {
    if (!Input::TextArea()) throw std::runtime_error("no text field has the focus");
    for (const char32_t character : Utf8::Decode(WordAt(words, 1))) {
        // What a keyboard has no key for comes through the input method.
        if (character > 0x7F) co_await Send(TextComposed{Utf8::Encode(character)});
        co_await Send(TextTyped{Utf8::Encode(character)});
    }
}

Routine Driver::Press(Words words) {
    // The key is the last word, so `Shift` and `Control` may stand before it in either order. A
    // line without a key ends up here with the verb, which leads to the list of keys.
    const auto key = EnumFromName<Key>(words.back());
    if (!key) throw std::runtime_error("the keys are " + Text::Join(EnumValues<Key>(), ", "));
    KeyChanged event{*key, true, Lists::Contains(words, "Shift"), Lists::Contains(words, "Control")};
    co_await Send(event);
    // The release repeats the modifiers of the press.
    event.isDown = false;
    co_await Send(event);
}

Routine Driver::PrintText(Words words) {
    co_await WaitOut([&] { return Choice(WordAt(words, 1), &WhyHidden).obstacle; });
    for (const std::string& text : ShownTexts(Choice(words[1], &WhyHidden).object)) Print(text);
}

Routine Driver::PrintTree(Words words) {
    co_await EndOfFrame();
    // Without a selector everything is listed, from the top objects down.
    PrintShown(words.size() > 1 ? Select(words[1]) : Scenes::TopObjects());
}

Routine Driver::Shoot(Words words) {
    co_await EndOfFrame();
    if (!window->SaveScreenshot(WordAt(words, 1))) throw std::runtime_error("cannot save " + words[1]);
}

Routine Driver::PrintMemory(Words) {
    co_await EndOfFrame();
    Print(Format("allocated {0}", AllocatedBytes()));
}

Routine Driver::WaitOut(Obstacle obstacle) {
    // The limit is the machine's time, not the clock's: a busy machine cannot keep up with a sped-up clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    co_await EndOfFrame();
    // The clock is not consulted at the first look, so even a limit of 0 allows a second one a
    // frame later. Locate needs that, as it cannot tell from one look whether an object stands
    // still.
    for (int frames = 0; const auto reason = obstacle(); ++frames) {
        if (frames > 0 && std::chrono::steady_clock::now() >= end) {
            // Shows what was there when time ran out; these lines come before the `fail:`.
            PrintShown(Scenes::TopObjects());
            throw std::runtime_error(*reason);
        }
        co_await EndOfFrame();
    }
}

Routine Driver::Locate(std::string where, SightTest whyNot) {
    // A point is taken at once, with no wait and no test of what lies there.
    if (where.starts_with('@')) {
        place = ReadPoint(where.substr(1));
        co_return;
    }
    Ref<Object> aimedAt;
    co_await WaitOut([&]() -> std::optional<std::string> {
        const Choice choice(where, whyNot);
        // Remembers the choice for the next look. At the first look there is nothing to match, so
        // an object has to be chosen twice running.
        const bool isSame = std::exchange(aimedAt, choice.object) == choice.object;
        if (!choice.object) return choice.obstacle;
        // An object at 100,50 and a frame later at 101,50 has moved 1 pixel, which passes, and
        // `place` holds the later position. Had it moved 5, the next look would measure from the
        // new position.
        const Vec2 before = std::exchange(place, PlaceOnScreen(choice.object));
        if (isSame && glm::distance(before, place) <= kSteadyPixels) return std::nullopt;
        return choice.object->Path() + " does not stand still";
    });
}

}  // namespace duelgate::tools
