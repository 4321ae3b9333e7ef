/*
 * Covers the Json value, its lenient reading, and the mapping between records and JSON text. A
 * record names its fields once in Map, and that one method serves both directions, with JsonFields
 * either writing a member or filling it. Results are mostly compared as exact text, so the order
 * of keys counts. Faults surface as FormatError, or as an empty result from the Try functions.
 */
#include <cfloat>
#include <cmath>

#include <gmock/gmock.h>

#include "platform/text/Json.h"

namespace duelgate {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

NAMED_ENUM(Grade, Normal, Rare);

// The level starts at 1 and not 0, so a test can tell a kept default from a zeroed field.
struct Card {
    std::string cardNo;
    int level = 1;

    void Map(JsonFields& fields) {
        fields("cardNo", cardNo);
        fields("level", level);
    }
};

// Holds one member for each kind of field that the tests map. The spare is a pointer because a
// Deck cannot contain itself by value, and a null one ends the recursion.
struct Deck {
    std::vector<Card> cards;
    OrderedMap<Grade, int> counts;
    std::shared_ptr<Deck> spare;
    std::optional<std::string> title = "Starter";
    std::array<bool, 2> slots{};
    Grade grade = Grade::Normal;
    DateTime saved;

    void Map(JsonFields& fields) {
        fields("cards", cards);
        fields("counts", counts);
        fields("spare", spare);
        fields("title", title);
        fields("slots", slots);
        fields("grade", grade);
        fields("saved", saved);
        // A computed value with no member behind it: it appears in the output and is not filled on
        // reading.
        fields.WriteOnly("size", cards.size());
    }
};

TEST(JsonValues, AreWrittenInTheOrderBuilt) {
    Json json = {{"z", "text"}, {"a", {{"b", "c"}}}, {"list", std::vector{true, false}}, {"gone", 1}};
    // Replacing a value keeps the key's place at the front, while the new key "token" goes to the
    // end.
    json.Set("z", Json::Array({1, "two"}));
    json.Set("token", nullptr);
    json.Remove("gone");
    EXPECT_EQ(json.Write(), R"({"z":[1,"two"],"a":{"b":"c"},"list":[true,false],"token":null})");
    EXPECT_EQ(Json::Parse(json.WriteIndented()), json);

    // The right side comes out of the very value being overwritten, so it must survive the
    // assignment.
    json = json["a"];
    json.Set("none", Json::Array());
    EXPECT_EQ(json.WriteIndented(), "{\n  \"b\": \"c\",\n  \"none\": []\n}");
    EXPECT_EQ(ToJson({{"ID", "me"}}), R"({"ID":"me"})");
}

TEST(JsonValues, WriteShortNumbersAndAnyBytes) {
    // A whole float keeps its ".0", and NaN, which JSON cannot express, becomes null.
    EXPECT_EQ(Json::Array({0.1f, 3.0f, 3.5689e-5f, NAN, INT64_MAX}).Write(),
              "[0.1,3.0,3.5689e-05,null,9223372036854775807]");
    EXPECT_EQ(ToJson("가\"\n\xFF"), "\"가\\\"\\n\uFFFD\"");
    for (const float number : {FLT_MAX, FLT_MIN, 1 / 3.0f}) EXPECT_EQ(FromJson<float>(ToJson(number)), number);
}

TEST(JsonValues, AreReadLeniently) {
    // "n" is written twice and the later 1 wins, while "N" is a key of its own. Six entries thus
    // leave five.
    const Json json = Json::Parse(R"({"n": 0, "N": "12", "real": 2.5, "flag": "True", "big": 3000000000, "n": 1})");
    EXPECT_EQ(json.Count(), 5);
    EXPECT_EQ(json.Get<int>("N"), 12);
    // No key matches "REAL" exactly, so case is ignored; 2.5 loses its fraction.
    EXPECT_EQ(json.Get<int>("REAL"), 2);
    EXPECT_EQ(json.Get<std::string>("real"), "2.5");
    EXPECT_TRUE(json.Get<bool>("flag") && json.Get<bool>("n"));
    EXPECT_EQ(json.GetOr("missing", 7), 7);
    // Each step into something absent yields an empty value, so a chain needs no checks in
    // between.
    EXPECT_EQ(json["missing"][0]["deeper"].As<std::string>(), "");
    // One key is absent, one holds text that is no number, and 3000000000 exceeds a 32-bit int.
    for (const char* key : {"missing", "flag", "big"}) {
        EXPECT_THAT([&] { json.Get<int>(key); }, ThrowsMessage<FormatError>(HasSubstr(key)));
    }
}

TEST(JsonValues, RefuseMalformedText) {
    // The brackets balance, so only a limit on depth can refuse this text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The explicit length 3 keeps the zero byte inside the text; otherwise it would end after "1",
    // which is valid JSON.
    for (const std::string& text :
         std::vector<std::string>{"", "ERR_DB", "{\"a\":", "1 2", "1e999", {"1\0x", 3}, deep}) {
        EXPECT_FALSE(Json::TryParse(text));
        EXPECT_THROW(Json::Parse(text), FormatError);
    }
}

TEST(JsonRecords, GoBothWays) {
    // "Rare" before "Normal" shows that the map keeps its order and does not sort by enumerator.
    // Map keys are written as names, the grade field as a number, and a null title clears the
    // default "Starter".
    const std::string text =
        R"({"cards":[{"cardNo":"U1","level":3}],"counts":{"Rare":2,"Normal":1},"spare":null,)"
        R"("title":null,"slots":[false,true],"grade":1,"saved":"2020-02-29T01:02:03.004Z","size":1})";
    EXPECT_EQ(ToJson(FromJson<Deck>(text)), text);
}

TEST(JsonRecords, KeepDefaultsAndNameTheFaultyField) {
    // A null level keeps its default, an empty date becomes the earliest one, and the unknown "x"
    // is ignored.
    const auto deck =
        FromJson<Deck>(R"({"SPARE": {"cards": [{"level": null}], "grade": "Rare"}, "saved": "", "x": 1})");
    ASSERT_TRUE(deck.spare);
    EXPECT_EQ(deck.spare->cards.at(0).level, 1);
    EXPECT_EQ(deck.spare->grade, Grade::Rare);
    EXPECT_EQ(deck.title, "Starter");
    EXPECT_EQ(deck.saved, DateTime::Min());

    EXPECT_THAT([] { FromJson<Deck>(R"({"cards": [{"level": []}]})"); },
                ThrowsMessage<FormatError>("cards: level: Expected an integer, found an array."));
    EXPECT_FALSE(FromJson<std::optional<Deck>>(" "));
    // The last two fail on content: three values for two slots, and a key that names no Grade.
    for (const char* text : {"null", "{", "[]", R"({"slots": [true, true, true]})", R"({"counts": {"Odd": 1}})"}) {
        EXPECT_FALSE(TryFromJson<Deck>(text)) << text;
    }
}

}  // namespace
}  // namespace duelgate
