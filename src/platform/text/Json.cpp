/*
 * Holds a JSON value in memory as one of a few kinds and converts between them. Constructors bring
 * their input to one of these kinds, lookups answer a miss with null or an empty span, and `Set`
 * and `Add` turn a null value into the container they need. The `ReadInto` overloads do the work
 * behind `As` and `Get`, and report a wrong kind through `Refuse`.
 */
#include "platform/text/Json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/core.h>

#include "platform/text/Text.h"

namespace duelgate {
namespace {

// One lasting null for every miss, so that `operator[]` can return a reference and lookups can be
// chained through missing members.
const Json& Null() {
    static const Json null;
    return null;
}

/// The double that prints as the float does: 0.1f gives 0.1, not 0.10000000149011612.
double Widen(float number) {
    return TryParse<double>(fmt::format("{}", number)).value_or(number);
}

}  // namespace

Json::Json() = default;
Json::Json(int64_t number) : value(number) {}
Json::Json(float number) : value(Widen(number)) {}
Json::Json(double number) : value(number) {}
Json::Json(std::string text) : value(std::move(text)) {}
Json::Json(DateTime date) : value(date.ToText()) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// Goes through `Set`, so a repeated key keeps its first place and its last value: a=1, b=2, a=3
// gives a=3, b=2.
Json::Json(std::initializer_list<Member> members) : Json(Object()) {
    for (const Member& member : members) Set(member.key, member.value);
}

// By value, because `other` may be one of this value's own members.
Json& Json::operator=(Json other) noexcept {
    value = std::move(other.value);
    return *this;
}

Json Json::Object() {
    Json object;
    object.value.emplace<std::vector<Member>>();
    return object;
}

Json Json::Array(std::initializer_list<Json> items) {
    Json array;
    array.value.emplace<std::vector<Json>>(items.begin(), items.end());
    return array;
}

std::string Json::ToText() const {
    if (IsNull()) return "";
    return IsText() ? std::get<std::string>(value) : Write();
}

const Json& Json::operator[](std::string_view key) const {
    const Json* member = Find(key);
    return member ? *member : Null();
}

const Json& Json::operator[](int index) const {
    return index >= 0 && index < std::ssize(Items()) ? Items()[index] : Null();
}

const Json* Json::Find(std::string_view key) const {
    const auto members = Members();
    auto found = std::ranges::find(members, key, &Member::key);
    if (found == members.end()) {
        // Only without an exact match, and then the first one wins: among "ID" and "id", the key
        // "id" finds the second and "Id" the first.
        found = std::ranges::find_if(members, [key](const Member& m) { return Text::EqualsIgnoringCase(m.key, key); });
    }
    return found == members.end() ? nullptr : &found->value;
}

// The pointer leads into the member list, so adding or removing members can invalidate it.
Json* Json::Find(std::string_view key) {
    return const_cast<Json*>(std::as_const(*this).Find(key));
}

std::span<const Json> Json::Items() const {
    if (!IsArray()) return {};
    return std::get<std::vector<Json>>(value);
}

std::span<const Json::Member> Json::Members() const {
    if (!IsObject()) return {};
    return std::get<std::vector<Member>>(value);
}

int Json::Count() const {
    // At least one of the two is empty, whatever the kind.
    return static_cast<int>(Items().size() + Members().size());
}

// Matches the exact key, unlike `Find`: setting "id" beside "ID" adds a second member. `member` is
// taken by value, so it may be a copy of one of this object's own members when the list grows.
void Json::Set(std::string_view key, Json member) {
    if (IsNull()) *this = Object();
    if (!IsObject()) Refuse("an object");
    auto& members = std::get<std::vector<Member>>(value);
    if (const auto found = std::ranges::find(members, key, &Member::key); found != members.end()) {
        found->value = std::move(member);
    } else {
        members.push_back({std::string(key), std::move(member)});
    }
}

void Json::Add(Json item) {
    if (IsNull()) *this = Array();
    if (!IsArray()) Refuse("an array");
    std::get<std::vector<Json>>(value).push_back(std::move(item));
}

bool Json::Remove(std::string_view key) {
    if (!IsObject()) return false;
    auto& members = std::get<std::vector<Member>>(value);
    const auto found = std::ranges::find(members, key, &Member::key);
    if (found == members.end()) return false;
    members.erase(found);
    return true;
}

// The kinds must match too, so the integer 1 differs from the double 1.0, and objects with the
// same members in another order differ.
bool Json::operator==(const Json& other) const {
    return value == other.value;
}

void Json::ReadInto(bool& flag) const {
    // A text is tried as a bool word first and as a number after that; one that is neither throws
    // from the number's parser.
    const auto word = IsText() ? duelgate::TryParse<bool>(ToText()) : std::nullopt;
    // Refused here, because the number conversion below would ask for "a number" instead.
    if (IsNull() || IsArray() || IsObject()) Refuse("true or false");
    flag = word ? *word : As<double>() != 0;
}

void Json::ReadInto(float& number) const {
    const auto wide = As<double>();
    // The widened limit lies slightly above FLT_MAX, so the largest float can be written and read
    // back. The clamp then brings such a value down to what a float holds.
    if (std::abs(wide) > Widen(FLT_MAX)) Refuse("a number in range");
    number = static_cast<float>(std::clamp<double>(wide, -FLT_MAX, FLT_MAX));
}

void Json::ReadInto(double& number) const {
    if (IsText()) {
        number = duelgate::Parse<double>(ToText());
    } else if (IsInteger() || IsBool()) {
        number = static_cast<double>(ReadInteger());
    } else if (IsNumber()) {
        number = std::get<double>(value);
    } else {
        Refuse("a number");
    }
}

void Json::ReadInto(std::string& text) const {
    if (IsArray() || IsObject()) Refuse("a text");
    text = ToText();
}

void Json::ReadInto(DateTime& date) const {
    const std::string text = ToText();
    // Null has an empty text as well, so both give the default date.
    const auto parsed = text.empty() ? DateTime() : DateTime::TryParse(text);
    if (!parsed) Refuse("a date");
    date = *parsed;
}

int64_t Json::ReadInteger() const {
    if (IsInteger()) return std::get<int64_t>(value);
    if (IsBool()) return std::get<bool>(value) ? 1 : 0;
    if (IsText()) return duelgate::Parse<int64_t>(ToText());
    if (!IsNumber()) Refuse("an integer");

    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(std::get<double>(value));
    // Negated so that NaN, for which every such comparison is false, is refused too. 2^63 itself
    // no longer fits, and casting it would be undefined.
    if (!(std::abs(rounded) < 0x1p63)) Refuse("an integer in range");
    return static_cast<int64_t>(rounded);
}

void Json::Refuse(std::string_view expected) const {
    // Containers are only named, which keeps the message short however large they are.
    const std::string found = IsArray() ? "an array" : IsObject() ? "an object" : Write();
    throw FormatError(Format("Expected {0}, found {1}.", expected, found));
}

// Each level of nested reads adds its key in front: "rewards: count: Expected an integer, found an
// array."
void Json::RefuseMember(std::string_view key, const FormatError& error) {
    throw FormatError(Format("{0}: {1}", key, error.what()));
}

Json detail::ParseJsonOrBlank(std::string_view text) {
    return Text::IsBlank(text) ? Json() : Json::Parse(text);
}

}  // namespace duelgate
