/*
 * Turns YAML text and encoded bytes into DataNode trees and checks what can be read back and how
 * bad input is refused. Scalars stay text until AsInt, AsFloat or AsBool converts them, so the
 * source spelling survives, and nodes carry the file and line they came from through Encode and
 * Decode. Bad input must end in a DataError, not in another exception or a crash.
 */
#include <functional>

#include <gmock/gmock.h>

#include "platform/storage/DataNode.h"

namespace duelgate {
namespace {

using testing::StartsWith;
using testing::ThrowsMessage;

constexpr std::string_view kSample = R"(zeta: "00512"
word: "null"
empty:
numbers:
  - +7
  - -1.5
inner: {on: true, 한글: ""}
)";

TEST(DataNode, KeepsTextsOrderAndPlacesAlsoWhenEncoded) {
    DataNode parsed = DataNode::ParseYaml(kSample, "a.yaml");
    parsed.Set("other", DataNode::ParseYaml("\n[]", "b.yaml"));

    for (const DataNode& node : {parsed, DataNode::Decode(parsed.Encode())}) {
        EXPECT_EQ(node.ToText(), R"({zeta: "00512", word: "null", empty: null, numbers: ["+7", "-1.5"], )"
                                 R"(inner: {on: "true", 한글: ""}, other: []})");
        EXPECT_EQ(node.At("numbers").Items()[0].AsInt(), 7);
        EXPECT_EQ(node.At("numbers").Items()[1].AsFloat(), -1.5f);
        EXPECT_EQ(node.At("numbers").Items()[1].Place().ToText(), "a.yaml:6");
        EXPECT_EQ(node.At("empty").Place().ToText(), "a.yaml:3");
        EXPECT_EQ(node.At("other").Place().ToText(), "b.yaml:2");
        EXPECT_EQ(node.Encode(), parsed.Encode());
    }
}

TEST(DataNode, ErrorsNameFileLineAndExpectation) {
    // 3000000000 is above 2147483647, the largest 32-bit int, and 1e60 is above the largest float,
    // about 3.4e38. The list that holds an alias of itself would unfold without end if depth had
    // no limit.
    const struct {
        std::string yaml;
        std::function<void(const DataNode&)> read;
        std::string message;
    } cases[] = {
        {"\na: 1.5", [](auto& n) { n.At("a").AsInt(); }, "f:2: expected a whole number, found \"1.5\""},
        {"3000000000", &DataNode::AsInt, "f:1: expected a whole number"},
        {"nan", &DataNode::AsFloat, "f:1: expected a number"},
        {"1e60", &DataNode::AsFloat, "f:1: expected a number"},
        {"yes", &DataNode::AsBool, "f:1: expected true or false"},
        {"", &DataNode::AsText, "f:1: expected a text, found nothing"},
        {"a: 1", &DataNode::Items, "f:1: expected a list"},
        {"a: 1", [](auto& n) { n.At("b"); }, "f:1: expected a map with the key \"b\""},
        {"a: 1\nc: 2", [](auto& n) { n.AllowOnly({"a", "b"}); }, "f:2: unknown key \"c\"; expected one of: a, b"},
        {"a: 1\na: 2", &DataNode::ToText, "f:2: the key \"a\" is repeated"},
        {"a: 1\nb: c: d", &DataNode::ToText, "f:2: not valid YAML"},
        {"&self [*self]", &DataNode::ToText, "f:1: values are nested too deeply"},
        {std::string(100'000, '['), &DataNode::ToText, "f:1: not valid YAML"},
    };
    for (const auto& c : cases) {
        // Parse and read share one call, as either may be the one that throws.
        EXPECT_THAT([&] { c.read(DataNode::ParseYaml(c.yaml, "f")); }, ThrowsMessage<DataError>(StartsWith(c.message)));
    }
}

TEST(DataNode, RefusesCutAndDeeplyNestedBytes) {
    const std::string bytes = DataNode::ParseYaml(kSample, "a.yaml").Encode();
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(DataNode::Decode(bytes.substr(0, length)), DataError);
    }
    EXPECT_THROW(DataNode::Decode(std::string(1'000'000, '\x91')), DataError);

    DataNode deep;
    // Each round wraps the tree so far in one more list; exchange empties deep before Append fills
    // it again. Counting from 0 through kDeepestLevel makes one level too many: a limit of 2 would
    // give three lists.
    for (int level = 0; level <= DataNode::kDeepestLevel; ++level) deep.Append(std::exchange(deep, {}));
    EXPECT_THROW(DataNode::Decode(deep.Encode()), DataError);
}

TEST(DataNode, AChangedByteGivesAValueOrADataError) {
    const std::string bytes = DataNode::ParseYaml(kSample, "a.yaml").Encode();
    int refusals = 0;
    for (size_t index = 0; index < bytes.size(); ++index) {
        for (const char byte : {'\x00', '\x03', '\x7F', '\x91', '\xC6', '\xCF', '\xDB', '\xDD', '\xFF'}) {
            try {
                // ToText walks the decoded tree, so a change that Decode let through must also be
                // readable without another kind of exception.
                DataNode::Decode(std::string(bytes).replace(index, 1, 1, byte)).ToText();
            } catch (const DataError&) {
                ++refusals;
            }
        }
    }
    // A changed letter inside a text can still decode, so no exact count is asked for, but 0 would
    // mean that nothing is refused.
    EXPECT_GT(refusals, 0);
}

}  // namespace
}  // namespace duelgate
