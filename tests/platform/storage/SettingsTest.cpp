/*
 * Checks how command-line arguments are sorted into options, flags and positions, and how settings
 * from YAML files and that command line merge into one store. Settings is reached through static
 * calls, so the settings tests work under a ScopedSettings that keeps their values from leaking
 * into other tests. Values are written first, from a folder, inline YAML or Set, and then read
 * through typed getters whose failures must name the key or the place of writing. The later tests
 * cover ranges, keys that nothing reads, and the check made at the start.
 */
#include <gmock/gmock.h>

#include "platform/storage/CommandLine.h"
#include "platform/storage/Settings.h"
#include "support/ScopedSettings.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using testing::ThrowsMessage;

TEST(CommandLine, SeparatesOptionsFlagsAndPositions) {
    // The second argument names the flags that take no value. That is why "7777" after "--new"
    // stays a position while "a=1" after "--set" is consumed. Words with a single dash are
    // positions too, and everything after a bare "--" is one, even "--raw".
    const CommandLine line({"game", "-quiet", "--new", "7777", "--set", "a=1", "--set=b=2", "-1", "--", "--raw"},
                           {"new"});
    EXPECT_THAT(line.Positionals(), ElementsAre("game", "-quiet", "7777", "-1", "--raw"));
    EXPECT_THAT(line.Options("set"), ElementsAre("a=1", "b=2"));
    // When an option is repeated, the single-value read gives the last one, and Options keeps them
    // all in order.
    EXPECT_EQ(line.Option("set"), "b=2");
    EXPECT_TRUE(line.Has("new"));
    EXPECT_FALSE(line.Positional(5));

    // The list must cover flags as well as options: leaving out "new" is enough to throw.
    EXPECT_NO_THROW(line.AllowOnly({"set", "new"}));
    EXPECT_THROW(line.AllowOnly({"set"}), UsageError);
    // "--profile" is not declared as a flag, so it needs a value. Neither the end of the arguments
    // nor another "--" word counts as one, and a declared flag refuses an attached value in turn.
    EXPECT_THROW(CommandLine({"game", "-x", "--profile"}), UsageError);
    EXPECT_THROW(CommandLine({"game", "--profile", "--new"}, {"new"}), UsageError);
    EXPECT_THROW(CommandLine({"game", "-x", "--new=no"}, {"new"}), UsageError);
}

TEST(Settings, FilesMergeAndTheCommandLineWins) {
    const TempFolder folder;
    folder.Write("config/a.yaml", "net: {host: here, port: 1, retries: 1}");
    folder.Write("config/b.yaml", "net: {secure: true, peers: [a, b], unset: }");
    // An unclosed bracket is malformed YAML, so the folder can only be read if this file is never
    // parsed.
    folder.Write("config/notes.txt", "[");
    // The dotted key at the top level reaches the same value as the nested form, so retries goes
    // from 1 to 5.
    const auto extra = folder.Write("extra.yaml", "net: {port: 2}\nnet.retries: 5");

    const ScopedSettings restore;
    Settings::Replace(Settings::ReadFolder(folder / "config"));
    // The port override stands before "--settings", yet its 3 beats the 2 from the extra file:
    // "--set" wins whatever the order of the arguments.
    Settings::Apply(CommandLine(
        {"game", "--set", "net.port=3", "--settings", extra, "--set", "net.peers=[c]", "--set", "new.key=a: b=#c"}));

    EXPECT_EQ(Settings::GetText("net.host"), "here");
    EXPECT_EQ(Settings::GetInt("net.port", 9), 3);
    EXPECT_EQ(Settings::GetInt("net.retries"), 5);
    EXPECT_TRUE(Settings::GetBool("net.secure"));
    // The override is read as YAML, so "[c]" becomes a list, and it replaces the old peers instead
    // of adding to them.
    EXPECT_EQ(Settings::At("net.peers").ToText(), R"(["c"])");
    // Only the first "=" separates key from value. The rest stays plain text, although it holds a
    // colon, another "=" and a "#".
    EXPECT_EQ(Settings::GetText("new.key"), "a: b=#c");
    // A key written without a value counts as absent, so the fallback applies.
    EXPECT_EQ(Settings::GetFloat("net.unset", 0.5f), 0.5f);
    EXPECT_EQ(Settings::GetText("no.such.key", "fallback"), "fallback");
}

TEST(Settings, ErrorsSayWhereTheValueWasWritten) {
    const ScopedSettings settings("sample:\n  port: many");
    Settings::Set("sample.speed", "fast");

    // The lambdas capture nothing and so convert to plain function pointers. The port is on the
    // second line of the text, which gives "test settings:2". A missing key has no place of its
    // own and is reported at the map that should hold it.
    const std::pair<void (*)(), std::string> cases[] = {
        {[] { Settings::GetInt("sample.port", 1); }, "test settings:2: expected a whole number, found \"many\""},
        {[] { Settings::GetText("sample.host"); }, "test settings:2: expected the setting \"sample.host\""},
        {[] { Settings::GetFloat("sample.speed"); }, "--set sample.speed: expected a number"},
        {[] { Settings::Set("sample.port.x", "1"); }, "--set sample.port.x: expected \"port\" to be a map"},
        {[] { Settings::Apply(CommandLine({"game", "--settings", "/none"})); }, "/none: the file cannot be read"},
        {[] { Settings::Apply(CommandLine({"game", "--set", "port"})); }, "--set needs KEY=VALUE"},
    };
    for (const auto& [act, message] : cases) EXPECT_THAT(act, ThrowsMessage<std::runtime_error>(StartsWith(message)));
}

TEST(Settings, ARangeNamesTheKeyTheValueAndTheRange) {
    const ScopedSettings settings(
        "sample: {port: 70000, low: -1, word: seventy, fine: 8080, speed: 1e300, rate: 2.5, "
        "slow: 0.001, fast: 1000}");

    EXPECT_EQ(Settings::GetInt("sample.fine", 1, 1, 65535), 8080);
    // The fallback is for an absent key only; the cases below show that a faulty value throws even
    // though a fallback is given.
    EXPECT_EQ(Settings::GetInt("sample.none", 7, 1, 65535), 7);
    EXPECT_FLOAT_EQ(Settings::GetFloat("sample.rate", 1, 0.5f, 100), 2.5f);
    // The ends of a range are taken as they are written, though a float holds neither exactly.
    EXPECT_FLOAT_EQ(Settings::GetFloat("sample.slow", 1, 0.001f, 1000), 0.001f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("sample.fast", 1, 0.001f, 1000), 1000);

    // 1e300 is far beyond what a float can hold, so the message has to quote the text as written
    // and not a converted number.
    const std::pair<void (*)(), std::string> cases[] = {
        {[] { Settings::GetInt("sample.port", 1, 1, 65535); },
         "expected the setting \"sample.port\" to be a whole number from 1 to 65535, found \"70000\""},
        {[] { Settings::GetInt("sample.low", 1, 1, 65535); }, "found \"-1\""},
        {[] { Settings::GetInt("sample.word", 1, 1, 65535); }, "found \"seventy\""},
        {[] { Settings::GetFloat("sample.speed", 1, 0.5f, 100); },
         "expected the setting \"sample.speed\" to be a number from 0.5 to 100, found \"1e300\""},
    };
    for (const auto& [act, message] : cases) {
        EXPECT_THAT(act, ThrowsMessage<std::runtime_error>(testing::HasSubstr(message)));
    }
}

/// A part that reads the section "sample" whole, one key of it only late.
const SettingKeys kSampleKeys({"sample"}, {"sample.late", "sample.table"});

TEST(Settings, EachKeyThatNothingReadsIsNamedWithItsPlace) {
    const ScopedSettings settings(R"(
sample:
  late: 1
  prot: 7000
  table: {a: 1, b: 2}
  inner: {read: 1, unread: 2}
smaple: {port: 7000}
client: {anything: 1}
)");
    // Reading one key of "inner" leaves its sibling unread, so the report names
    // sample.inner.unread and not the whole map.
    Settings::GetInt("sample.inner.read", 0);

    // "late" and "table" are missing here because kSampleKeys lists them. A section that is
    // unknown as a whole is named once, without its keys.
    EXPECT_THAT(Settings::UnreadKeys(),
                ElementsAre("\"sample.prot\" (test settings:4)", "\"sample.inner.unread\" (test settings:6)",
                            "\"smaple\" (test settings:7)"));
}

TEST(Settings, TheStartRefusesAClockOrADeviceOutsideItsRange) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"clock.speed: 1e300", "\"clock.speed\" to be a number from 0.001 to 1000, found \"1e300\""},
        {"clock.speed: 0", "found \"0\""},
        {"clock.speed: fast", "found \"fast\""},
        {"clock.origin: -5", "\"clock.origin\" to be milliseconds since 1970 from 0 to 221845392000000, found \"-5\""},
        {"clock.origin: 9e18", "found \"9e18\""},
        // From 1970 at a thousand times, the clock would show a date past the calendar's end at once.
        {"clock: {speed: 1000, origin: 0}", "\"clock.speed\" to be a number from 0.001 to "},
        {"clock: {speed: 1000, origin: 0}",
         "with \"clock.origin\" at 0, so that a year of running stays before the year 9000, found \"1000\""},
        {"device.store.prices: {g0001: -1}", "\"device.store.prices.g0001\" to be a number from 0"},
        {"device.facebook.logIn: Maybe", "\"device.facebook.logIn\" to be one of Ask, SignedIn, Cancelled, Failed"},
    };
    for (const auto& [yaml, message] : cases) {
        // Built anew in each round, so that no case inherits the clock or device values of the one
        // before.
        const ScopedSettings settings(yaml);
        EXPECT_THAT([] { Settings::CheckAtStart(); }, ThrowsMessage<DataError>(testing::HasSubstr(message))) << yaml;
    }
    // Speed and origin are judged together: 1000 passes here without an origin but fails above
    // with an origin of 0, where 100 still passes. The last origin is the upper limit itself, so
    // the limit is included.
    for (const char* yaml : {"clock: {speed: 8, origin: 1767139200000}", "clock: {speed: 1000}",
                             "clock: {speed: 100, origin: 0}", "clock: {speed: 0.01, origin: 221845392000000}"}) {
        const ScopedSettings fine(yaml);
        EXPECT_NO_THROW(Settings::CheckAtStart()) << yaml;
    }
}

}  // namespace
}  // namespace duelgate::test
