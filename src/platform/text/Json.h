#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/collections/OrderedMap.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class JsonFields;

/// A record lists its members once, for both reading and writing:
///
///     void Map(JsonFields& fields) {
///         fields("cardNo", cardNo);
///         fields("rewards", rewards);
///     }
template <class T>
concept JsonRecord = requires(T& record, JsonFields& fields) { record.Map(fields); };

/// A JSON value. Objects keep the order of their keys, and are read without regard to the keys' case.
///
///     const Json request = {{"ID", id}, {"Deck", cardNumbers}, {"Options", {{"push", true}}}};
///     const int gold = Json::Parse(reply)["Wallet"].Get<int>("Gold");
///
/// It converts from and to bools, numbers, texts, enumerations (as integers), dates (as ISO text), records, and
/// vectors, arrays, ordered maps, optionals and shared pointers of those. Every failure is a `FormatError`.
class Json {
public:
    struct Member;

    /// Deeper documents are refused.
    static constexpr int kMaxDepth = 64;

    Json();
    Json(std::nullptr_t) : Json() {}
    Json(std::same_as<bool> auto flag) : Json() { value.emplace<bool>(flag); }
    Json(int64_t number);
    template <class T>
        requires((std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T>)
    Json(T number) : Json(static_cast<int64_t>(number)) {}
    Json(float number);
    Json(double number);
    Json(std::string text);
    Json(std::string_view text) : Json(std::string(text)) {}
    Json(const char* text) : Json(std::string(text)) {}
    Json(DateTime date);
    Json(std::initializer_list<Member> members);
    template <JsonRecord T>
    Json(const T& record);
    template <class T>
    Json(const std::vector<T>& items) : Json(ArrayOf(items)) {}
    template <class T, size_t N>
    Json(const std::array<T, N>& items) : Json(ArrayOf(items)) {}
    template <class T>
    Json(const std::optional<T>& held) : Json(held ? Json(*held) : Json()) {}
    template <class T>
    Json(const std::shared_ptr<T>& held) : Json(held ? Json(*held) : Json()) {}
    /// Keys are written as `ToText` prints them, so enumerators by name.
    template <class Key, class T>
    Json(const OrderedMap<Key, T>& map) : Json(Object()) {
        for (const auto& [key, item] : map) Set(duelgate::ToText(key), item);
    }

    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    static Json Object();
    static Json Array(std::initializer_list<Json> items = {});

    static Json Parse(std::string_view text);
    static std::optional<Json> TryParse(std::string_view text);

    /// The JSON text. Invalid UTF-8 is replaced, and a number that is not finite becomes null.
    std::string Write() const;
    std::string WriteIndented() const;

    /// For people and log lines: a text without its quotes, nothing for null, otherwise the JSON text.
    std::string ToText() const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    bool IsBool() const { return std::holds_alternative<bool>(value); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(value); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value); }
    bool IsText() const { return std::holds_alternative<std::string>(value); }
    bool IsArray() const { return std::holds_alternative<std::vector<Json>>(value); }
    bool IsObject() const { return std::holds_alternative<std::vector<Member>>(value); }

    /// The member or item; a null value if there is none.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](int index) const;

    /// The member, or a null pointer. A key in exactly that case is preferred.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// An array's items and an object's members; empty for any other value.
    std::span<const Json> Items() const;
    std::span<const Member> Members() const;
    int Count() const;

    /// Converts leniently: numbers, bools and texts turn into each other, and an enumerator may be named. Null gives an
    /// empty text, list, map, optional or pointer, a default record or the earliest date, but no number or bool.
    template <class T>
    T As() const {
        T result{};
        ReadInto(result);
        return result;
    }

    /// `As` of a member, with its key in any error.
    template <class T>
    T Get(std::string_view key) const {
        T result{};
        (*this)[key].ReadMember(key, result);
        return result;
    }

    /// `Get`, or the fallback if the member is missing or null.
    template <class T>
    T GetOr(std::string_view key, T fallback) const {
        return (*this)[key].IsNull() ? fallback : Get<T>(key);
    }
    std::string GetOr(std::string_view key, const char* fallback) const { return GetOr<std::string>(key, fallback); }

    /// Replaces the member of exactly that key where it stands, or adds it last. A null value becomes an object.
    void Set(std::string_view key, Json member);

    /// Adds an item to an array. A null value becomes an array.
    void Add(Json item);

    /// Removes the member of exactly that key.
    bool Remove(std::string_view key);

    bool operator==(const Json& other) const;

private:
    friend class JsonFields;
    class Builder;
    class Writer;

    static Json ArrayOf(const auto& items) {
        Json array = Array();
        for (const auto& item : items) array.Add(item);
        return array;
    }

    void ReadInto(Json& target) const { target = *this; }
    void ReadInto(bool& flag) const;
    void ReadInto(float& number) const;
    void ReadInto(double& number) const;
    void ReadInto(std::string& text) const;
    void ReadInto(DateTime& date) const;
    template <std::integral T>
    void ReadInto(T& number) const;
    template <class T>
        requires std::is_enum_v<T>
    void ReadInto(T& enumerator) const;
    template <JsonRecord T>
    void ReadInto(T& record) const;
    template <class T>
    void ReadInto(std::vector<T>& items) const;
    template <class T, size_t N>
    void ReadInto(std::array<T, N>& items) const;
    template <class Key, class T>
    void ReadInto(OrderedMap<Key, T>& map) const;
    template <class T>
    void ReadInto(std::optional<T>& held) const;
    template <class T>
    void ReadInto(std::shared_ptr<T>& held) const;

    void ReadMember(std::string_view key, auto& target) const {
        try {
            ReadInto(target);
        } catch (const FormatError& error) {
            RefuseMember(key, error);
        }
    }

    int64_t ReadInteger() const;
    [[noreturn]] void Refuse(std::string_view expected) const;
    [[noreturn]] static void RefuseMember(std::string_view key, const FormatError& error);

    std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<Json>, std::vector<Member>> value;
};

struct Json::Member {
    std::string key;
    Json value;

    bool operator==(const Member&) const = default;
};

/// What a record's `Map` is given. Reading ignores unknown keys, and a missing key leaves its field as it is; so does
/// null, except that it empties an optional or a pointer.
class JsonFields {
public:
    template <class T>
    void operator()(std::string_view key, T& field) {
        constexpr bool kNullable = requires { field.reset(); };
        if (target) {
            target->Set(key, Json(std::as_const(field)));
        } else if (const Json* member = source->Find(key); member && (kNullable || !member->IsNull())) {
            member->ReadMember(key, field);
        }
    }

    /// A computed member, which readers ignore.
    void WriteOnly(std::string_view key, Json member) {
        if (target) target->Set(key, std::move(member));
    }

    /// While this is false, `Map` must not change the record.
    bool IsReading() const { return source != nullptr; }

private:
    friend class Json;
    JsonFields(const Json* source, Json* target) : source(source), target(target) {}

    const Json* source;
    Json* target;
};

/// The compact JSON text of anything that converts to `Json`.
inline std::string ToJson(const Json& value) {
    return value.Write();
}

namespace detail {
Json ParseJsonOrBlank(std::string_view text);
}

/// Reads a JSON text as `Json::As` does. A blank text counts as null: ask for an optional to tell that from a record.
template <class T>
T FromJson(std::string_view text) {
    return detail::ParseJsonOrBlank(text).As<T>();
}

/// Nothing if the text is blank, null, malformed or of another shape.
template <class T>
std::optional<T> TryFromJson(std::string_view text) {
    try {
        return FromJson<std::optional<T>>(text);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

template <JsonRecord T>
Json::Json(const T& record) : Json(Object()) {
    JsonFields fields(nullptr, this);
    const_cast<T&>(record).Map(fields);
}

template <std::integral T>
void Json::ReadInto(T& number) const {
    const int64_t wide = ReadInteger();
    if (!std::in_range<T>(wide)) Refuse("an integer in range");
    number = static_cast<T>(wide);
}

template <class T>
    requires std::is_enum_v<T>
void Json::ReadInto(T& enumerator) const {
    if constexpr (NamedEnum<T>) {
        if (IsText()) {
            enumerator = duelgate::Parse<T>(ToText());
            return;
        }
    }
    enumerator = static_cast<T>(As<std::underlying_type_t<T>>());
}

template <JsonRecord T>
void Json::ReadInto(T& record) const {
    if (!IsObject() && !IsNull()) Refuse("an object");
    JsonFields fields(this, nullptr);
    record.Map(fields);
}

template <class T>
void Json::ReadInto(std::vector<T>& items) const {
    if (!IsArray() && !IsNull()) Refuse("an array");
    items.clear();
    for (const Json& item : Items()) items.push_back(item.As<T>());
}

template <class T, size_t N>
void Json::ReadInto(std::array<T, N>& items) const {
    if ((!IsArray() && !IsNull()) || Items().size() > N) Refuse(Format("an array of up to {0} items", N));
    for (size_t index = 0; index < Items().size(); ++index) Items()[index].ReadInto(items[index]);
}

template <class Key, class T>
void Json::ReadInto(OrderedMap<Key, T>& map) const {
    if (!IsObject() && !IsNull()) Refuse("an object");
    map.Clear();
    for (const Member& member : Members()) member.value.ReadMember(member.key, map[Json(member.key).As<Key>()]);
}

template <class T>
void Json::ReadInto(std::optional<T>& held) const {
    held.reset();
    if (!IsNull()) ReadInto(held.emplace());
}

template <class T>
void Json::ReadInto(std::shared_ptr<T>& held) const {
    const auto fresh = IsNull() ? nullptr : std::make_shared<std::remove_const_t<T>>();
    if (fresh) ReadInto(*fresh);
    held = fresh;
}

}  // namespace duelgate
