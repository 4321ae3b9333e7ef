// `Json` to and from text: the only file that pays for the library's header.

#include <cmath>
#include <unordered_map>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/text/Json.h"

namespace duelgate {

/// Makes a value from the parser's events. Of two equal keys the later value counts.
class Json::Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Put(nullptr); }
    bool boolean(bool flag) override { return Put(flag); }
    bool number_integer(int64_t number) override { return Put(number); }
    // The parser reports whole numbers without a minus sign here. One above the int64_t maximum
    // becomes a double: 9223372036854775808 is one too large, so it is kept as about 9.22e18.
    bool number_unsigned(uint64_t number) override {
        return std::in_range<int64_t>(number) ? Put(number) : Put(static_cast<double>(number));
    }
    bool number_float(double number, const std::string&) override { return Put(number); }
    bool string(std::string& text) override { return Put(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Object()); }
    bool end_object() override { return Close(); }
    bool start_array(size_t) override { return Open(Array()); }
    bool end_array() override { return Close(); }

    // Picks the slot that the next value fills. In {"a":1,"b":2,"a":3} the second "a" finds place
    // 0 again, so 3 overwrites 1 and the order stays a, b. try_emplace copies the name into the
    // map, which leaves it free to be moved into the new member.
    bool key(std::string& name) override {
        Level& level = open.back();
        auto& members = std::get<std::vector<Member>>(level.container.value);
        const auto [place, isNew] = level.placeOfKey.try_emplace(name, members.size());
        if (isNew) members.push_back({std::move(name), {}});
        level.nextPlace = place->second;
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& fault) override {
        const std::string_view message = fault.what();
        // With no space in the message, find gives npos, the sum wraps to 0 and the whole message
        // is kept.
        error = message.substr(message.find(' ') + 1);  // Without the library's error code.
        return false;
    }

    // On false, error holds the reason: set here, by parse_error, or by Open, whose refusal makes
    // the parser stop.
    bool Read(std::string_view text) {
        if (text.find('\0') == text.npos) return nlohmann::json::sax_parse(text, this);
        error = "it holds a zero byte";  // The parser would take that for the end.
        return false;
    }

    Json result;
    std::string error;

private:
    // A container that is still being filled. For an object, nextPlace is the index in its members
    // where the next value goes; an array uses neither the map nor the index.
    struct Level {
        Json container;
        std::unordered_map<std::string, size_t> placeOfKey;
        size_t nextPlace = 0;
    };

    // Files a finished value: as the result if no container is open, otherwise in the innermost
    // one. For an object, key() must have run first, since it makes the slot and sets nextPlace.
    bool Put(Json item) {
        if (open.empty()) {
            result = std::move(item);
        } else if (Level& level = open.back(); level.container.IsArray()) {
            level.container.Add(std::move(item));
        } else {
            std::get<std::vector<Member>>(level.container.value)[level.nextPlace].value = std::move(item);
        }
        return true;
    }

    // The test comes before the push, so kMaxDepth levels are allowed and one more is refused.
    // Writer recurses once per level, so the limit also bounds that recursion for parsed values.
    bool Open(Json container) {
        if (std::ssize(open) == kMaxDepth) {
            error = "it is nested too deeply";
            return false;
        }
        open.push_back({std::move(container)});
        return true;
    }

    // The container is moved out before pop_back destroys its level. After the pop, Put sees the
    // parent, whose nextPlace still marks the waiting key: in {"a":[1]} the closing bracket files
    // the array under "a".
    bool Close() {
        Json container = std::move(open.back().container);
        open.pop_back();
        return Put(std::move(container));
    }

    std::vector<Level> open;
};

/// Lays a value out. The library escapes the texts, but does not always find a number's shortest form.
class Json::Writer {
public:
    explicit Writer(bool indented) : indented(indented) {}

    // Callable only on a temporary, because it moves the finished text out of the writer.
    std::string TextOf(const Json& json) && {
        Put(json);
        return std::move(text);
    }

private:
    void Put(const Json& json) {
        std::visit([this](const auto& held) { PutHeld(held); }, json.value);
    }

    void Put(const Member& member) {
        PutHeld(member.key);
        text += indented ? ": " : ":";
        Put(member.value);
    }

    void PutHeld(std::monostate) { text += "null"; }
    void PutHeld(bool flag) { text += flag ? "true" : "false"; }
    void PutHeld(int64_t number) { text += std::to_string(number); }
    void PutHeld(const std::vector<Json>& items) { PutList('[', items, ']'); }
    void PutHeld(const std::vector<Member>& members) { PutList('{', members, '}'); }

    void PutHeld(double number) {
        // JSON has no notation for NaN or the infinities, so they are written as null and read
        // back as null.
        if (!std::isfinite(number)) return PutHeld(std::monostate());
        const std::string digits = fmt::format("{}", number);
        // The ".0" keeps a double from being read back as an integer: 3.0 prints as "3" and
        // becomes "3.0", while "0.5" and "1e+30" already show their kind.
        text += digits.find_first_of(".e") == digits.npos ? digits + ".0" : digits;
    }

    void PutHeld(const std::string& plain) {
        // With replace, invalid UTF-8 becomes the replacement character; the library's default
        // would throw. Characters beyond ASCII are written as they are.
        text += nlohmann::json(plain).dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
    }

    void PutList(char opening, const auto& entries, char closing) {
        text += opening;
        ++depth;
        for (const auto& entry : entries) {
            // Compares addresses, not values, so a later entry equal to the first still gets its
            // comma.
            if (&entry != &entries.front()) text += ',';
            BreakLine();
            Put(entry);
        }
        // The depth drops before the last break, so the closing bracket lines up with the line
        // that opened the list. An empty list gets no break and stays "[]" or "{}".
        --depth;
        if (!entries.empty()) BreakLine();
        text += closing;
    }

    void BreakLine() {
        if (indented) text.append("\n").append(2 * depth, ' ');
    }

    bool indented;
    size_t depth = 0;
    std::string text;
};

Json Json::Parse(std::string_view text) {
    Builder builder;
    if (!builder.Read(text)) throw FormatError("The text is not JSON: " + builder.error);
    // A member of a local variable is not moved on return by itself; without std::move the whole
    // tree would be copied.
    return std::move(builder.result);
}

std::optional<Json> Json::TryParse(std::string_view text) {
    Builder builder;
    if (!builder.Read(text)) return std::nullopt;
    return std::move(builder.result);
}

std::string Json::Write() const {
    return Writer(/*indented=*/false).TextOf(*this);
}

std::string Json::WriteIndented() const {
    return Writer(/*indented=*/true).TextOf(*this);
}

}  // namespace duelgate
