// The encoded form is one flat MessagePack array of numbers and texts. A value is its kind, its file and its line,
// followed by its text, or by a count and that many items or pairs of key and value. A file is a number counted from 1
// (0 for none), followed by its name where it first occurs.

#include <algorithm>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/storage/DataNode.h"

namespace duelgate {
namespace {

using Json = nlohmann::json;
using Kind = DataNode::Kind;
using Token = std::variant<uint64_t, std::string>;

[[noreturn]] void FailAsDamaged() {
    throw DataError({std::make_shared<const std::string>("packed data")}, "the bytes are damaged");
}

// Flattens a tree depth first into `tokens` and then packs them in one go. Tokens and file numbers
// pile up over the object's life, so an encoder serves one tree. The keys of `fileNumbers` are
// views into names that the nodes own, so the tree must stay unchanged meanwhile.
class Encoder {
public:
    std::string Encode(const DataNode& root) {
        Write(root);
        std::string bytes;
        Json::to_msgpack(tokens, bytes);
        return bytes;
    }

private:
    void Write(const DataNode& node) {
        if (node.IsScalar()) {
            WriteHead(Kind::Scalar, node.Place());
            tokens.push_back(node.AsText());
        } else if (node.IsList()) {
            WriteHead(Kind::List, node.Place());
            tokens.push_back(node.Items().size());
            for (const DataNode& item : node.Items()) Write(item);
        } else if (node.IsMap()) {
            WriteHead(Kind::Map, node.Place());
            tokens.push_back(node.Entries().size());
            for (const auto& [key, value] : node.Entries()) {
                tokens.push_back(key);
                Write(value);
            }
        } else {
            WriteHead(Kind::Null, node.Place());
        }
    }

    void WriteHead(Kind kind, const SourcePlace& place) {
        tokens.push_back(static_cast<unsigned>(kind));
        if (place.file) {
            // Names are compared as texts, not as pointers, so trees with equal places encode
            // alike even if each has its own copy of the name. The size is read before the
            // insertion: the first file gets 1, the second 2.
            const auto [entry, isNew] = fileNumbers.try_emplace(*place.file, fileNumbers.size() + 1);
            tokens.push_back(entry->second);
            if (isNew) tokens.push_back(*place.file);
        } else {
            tokens.push_back(0u);
        }
        // A negative line would be packed as a signed number, which `TokenCollector` refuses.
        tokens.push_back(std::max(place.line, 0));
    }

    Json tokens = Json::array();
    std::map<std::string_view, size_t> fileNumbers;
};

/// Accepts nothing but the flat array, so that damaged bytes cannot make the parser recurse or reserve memory.
struct TokenCollector final : nlohmann::json_sax<Json> {
    // `exchange` answers the earlier state, so the first array is let in and another one inside it
    // stops the parse.
    bool start_array(size_t) override { return !std::exchange(isOpen, true); }
    bool end_array() override { return true; }
    bool number_unsigned(uint64_t number) override { return Add(number); }
    bool string(std::string& text) override { return Add(std::move(text)); }

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(int64_t) override { return false; }
    bool number_float(double, const std::string&) override { return false; }
    bool binary(Json::binary_t&) override { return false; }
    bool start_object(size_t) override { return false; }
    bool key(std::string&) override { return false; }
    bool end_object() override { return false; }
    bool parse_error(size_t, const std::string&, const Json::exception&) override { return false; }

    // Answers false while no array is open, so a lone number or text is refused.
    bool Add(Token token) {
        tokens.push_back(std::move(token));
        return isOpen;
    }

    std::vector<Token> tokens;
    bool isOpen = false;
};

class Decoder {
public:
    DataNode Decode(std::string_view bytes) {
        TokenCollector collector;
        if (!Json::sax_parse(bytes, &collector, Json::input_format_t::msgpack)) FailAsDamaged();
        tokens = std::move(collector.tokens);

        DataNode root = Read(0);
        // Tokens left after the root mean that some count was too small.
        if (next != tokens.size()) FailAsDamaged();
        return root;
    }

private:
    DataNode Read(int level) {
        // The root is level 0, so level 200 still passes and 201 fails.
        if (level > DataNode::kDeepestLevel) FailAsDamaged();
        const auto kind = static_cast<Kind>(TakeNumber(static_cast<uint64_t>(Kind::Map)));
        SourcePlace place = ReadPlace();
        if (kind == Kind::Null) return DataNode::Null(std::move(place));
        if (kind == Kind::Scalar) return DataNode::Scalar(Take<std::string>(), std::move(place));

        DataNode node = kind == Kind::List ? DataNode::List(std::move(place)) : DataNode::Map(std::move(place));
        // Nothing is reserved for the count. Each item needs at least three tokens, so a count
        // that is too large ends in `Take` running out of them.
        for (uint64_t left = Take<uint64_t>(); left > 0; --left) {
            if (node.IsList()) {
                node.Append(Read(level + 1));
            } else {
                // Taken in its own statement: the order in which a call's arguments are evaluated
                // is not fixed, so the value could otherwise be read before its key.
                const std::string key = Take<std::string>();
                node.Set(key, Read(level + 1));
            }
        }
        return node;
    }

    SourcePlace ReadPlace() {
        const uint64_t file = TakeNumber(files.size());
        // `files` starts with a null for number 0, so its size is the next new number. With one
        // name known, 1 reuses it, 2 reads a new name and 3 is damaged.
        if (file == files.size()) files.push_back(std::make_shared<const std::string>(Take<std::string>()));
        return {files[file], static_cast<int>(TakeNumber(std::numeric_limits<int>::max()))};
    }

    // The limit is checked on the full 64 bits, before callers narrow the number to a `Kind` or an
    // `int`.
    uint64_t TakeNumber(uint64_t greatest) {
        const auto number = Take<uint64_t>();
        if (number > greatest) FailAsDamaged();
        return number;
    }

    template <class T>
    T Take() {
        if (next == tokens.size() || !std::holds_alternative<T>(tokens[next])) FailAsDamaged();
        return std::get<T>(std::move(tokens[next++]));
    }

    std::vector<Token> tokens;
    size_t next = 0;
    std::vector<std::shared_ptr<const std::string>> files{nullptr};
};

}  // namespace

std::string DataNode::Encode() const {
    return Encoder().Encode(*this);
}

DataNode DataNode::Decode(std::string_view bytes) {
    return Decoder().Decode(bytes);
}

}  // namespace duelgate
