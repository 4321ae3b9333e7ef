// How values travel. Everything is little-endian:
//
//     int32_t, uint32_t, uint8_t   packed: one to five bytes, five for any negative number
//     int16_t, uint16_t            two bytes
//     enumeration, float           four bytes
//     bool                         one byte
//     Vec3, Quat                   the floats x, y, z (and w)
//     std::string                  a 16-bit count of bytes, then UTF-8
//     std::vector<T>               a 16-bit count, then the elements
//     a record with WIRE_FIELDS    its fields; also through a std::shared_ptr, which must not be null
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/replication/WireFields.h"

namespace duelgate {

/// A value cannot be written, or a message is not what it must be. The layer logs it and drops the message.
class WireError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

template <class T>
concept WireRecord = requires(T& record) { record.WireFields(); };

template <class T>
concept WireEnum = std::is_enum_v<T>;

class WireWriter {
public:
    /// The bytes of some values.
    static std::string Encode(const auto&... values) {
        WireWriter writer;
        writer.Write(values...);
        return std::move(writer.bytes);
    }

    void Write(const auto&... values) { (Put(values), ...); }
    const std::string& Bytes() const { return bytes; }

private:
    void Put(bool value);
    void Put(uint8_t value);
    void Put(int16_t value);
    void Put(uint16_t value);
    void Put(int32_t value);
    void Put(uint32_t value);
    void Put(float value);
    void Put(const Vec3& value);
    void Put(const Quat& value);
    void Put(const std::string& text);
    void Put(const char*) = delete;  // It would go out as a bool.

    template <WireEnum T>
    void Put(const T& value) {
        PutFixed(static_cast<uint32_t>(value), 4);
    }

    template <WireRecord T>
    void Put(const T& record) {
        std::apply([&](const auto&... fields) { Write(fields...); }, record.WireFields());
    }

    template <WireRecord T>
    void Put(const std::shared_ptr<T>& record) {
        if (!record) throw WireError("A missing record cannot be written.");
        Put(*record);
    }

    template <class T>
    void Put(const std::vector<T>& elements) {
        PutCount(elements.size());
        for (const T& element : elements) Put(element);
    }

    void PutCount(size_t count);
    void PutFixed(uint32_t value, int byteCount);

    std::string bytes;
};

/// Reads from bytes that must outlive it, and throws `WireError` where they do not hold what is asked for. A copy reads
/// on by itself.
class WireReader {
public:
    explicit WireReader(std::string_view bytes) : rest(bytes) {}

    template <class T>
    T Read() {
        T value{};
        Take(value);
        return value;
    }

    /// Reads the value that must end the message.
    template <class T>
    T ReadLast() {
        T value = Read<T>();
        ExpectEnd();
        return value;
    }

    void ExpectEnd() const;
    size_t Remaining() const { return rest.size(); }

private:
    void Take(bool& value);
    void Take(uint8_t& value);
    void Take(int16_t& value);
    void Take(uint16_t& value);
    void Take(int32_t& value);
    void Take(uint32_t& value);
    void Take(float& value);
    void Take(Vec3& value);
    void Take(Quat& value);
    void Take(std::string& text);

    template <WireEnum T>
    void Take(T& value) {
        value = static_cast<T>(static_cast<int32_t>(TakeFixed(4)));
    }

    template <class... Values>
    void Take(std::tuple<Values...>& values) {
        std::apply([&](auto&... each) { (Take(each), ...); }, values);
    }

    template <WireRecord T>
    void Take(T& record) {
        auto fields = record.WireFields();
        Take(fields);
    }

    template <WireRecord T>
    void Take(std::shared_ptr<T>& record) {
        record = std::make_shared<T>(Read<T>());
    }

    // The list grows only as elements are really read, so a false count allocates nothing.
    template <class T>
    void Take(std::vector<T>& elements) {
        elements.clear();
        for (uint32_t left = TakeFixed(2); left > 0; --left) elements.push_back(Read<T>());
    }

    std::string_view TakeBytes(size_t count);
    uint32_t TakeFixed(int byteCount);

    std::string_view rest;
};

}  // namespace duelgate
