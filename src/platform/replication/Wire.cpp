/*
 * Turns values into a compact byte string and back, throwing `WireError` where a limit is broken
 * or the bytes run out. The writer's overloads come down to `PutFixed`, except that text is
 * appended as it is; the reader's come down to `TakeBytes`, which shortens one view as it goes. No
 * type tags are written, so both sides must name the same types in the same order.
 */
#include "platform/replication/Wire.h"

#include <bit>

#include "platform/text/Format.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

constexpr size_t kMaxTextBytes = 32767;

// A packed number's first byte is the number itself, the high part of a two-byte form, or one of three markers.
constexpr uint32_t kMaxOneByte = 240;
// Leads 241 to 248 hold the high part of the excess over 240, so the largest excess is 7 * 256 +
// 255 = 2047, and 240 + 2047 = 2287.
constexpr uint32_t kMaxTwoBytes = 2287;
// Two bytes of excess, counted from 2288, reach 2288 + 65535.
constexpr uint32_t kMaxThreeBytes = 67823;
constexpr uint32_t kMaxFourBytes = 0xFFFFFF;
constexpr uint32_t kFirstTwoByteLead = 241;
constexpr uint32_t kThreeByteMarker = 249;
constexpr uint32_t kFourByteMarker = 250;
constexpr uint32_t kFiveByteMarker = 251;

}  // namespace

void WireWriter::Put(bool value) {
    PutFixed(value, 1);
}

void WireWriter::Put(uint8_t value) {
    // Goes through the packed form, so 241 to 255 take two bytes: 250 becomes 241, 10.
    Put(uint32_t{value});
}

void WireWriter::Put(int16_t value) {
    Put(static_cast<uint16_t>(value));
}

void WireWriter::Put(uint16_t value) {
    PutFixed(value, 2);
}

void WireWriter::Put(int32_t value) {
    // The cast keeps the bit pattern, so -1 becomes 0xFFFFFFFF and takes the five-byte form.
    Put(static_cast<uint32_t>(value));
}

void WireWriter::Put(uint32_t value) {
    if (value <= kMaxOneByte) {
        PutFixed(value, 1);
    } else if (value <= kMaxTwoBytes) {
        const uint32_t excess = value - kMaxOneByte;
        PutFixed(kFirstTwoByteLead + excess / 256, 1);
        PutFixed(excess % 256, 1);
    } else if (value <= kMaxThreeBytes) {
        const uint32_t excess = value - (kMaxTwoBytes + 1);
        PutFixed(kThreeByteMarker, 1);
        // The high byte goes first here, as in the two-byte form, whereas the longer forms below
        // use `PutFixed`'s low-first order. 2288 is written as 249, 0, 0.
        PutFixed(excess / 256, 1);
        PutFixed(excess % 256, 1);
    } else if (value <= kMaxFourBytes) {
        PutFixed(kFourByteMarker, 1);
        PutFixed(value, 3);
    } else {
        PutFixed(kFiveByteMarker, 1);
        PutFixed(value, 4);
    }
}

void WireWriter::Put(float value) {
    PutFixed(std::bit_cast<uint32_t>(value), 4);
}

void WireWriter::Put(const Vec3& value) {
    Write(value.x, value.y, value.z);
}

void WireWriter::Put(const Quat& value) {
    Write(value.x, value.y, value.z, value.w);
}

void WireWriter::Put(const std::string& text) {
    if (text.size() > kMaxTextBytes) throw WireError(Format("Serialize(string) too long: {0}", text.size()));
    // The limit above is below `UINT16_MAX`, so text never fails in here.
    PutCount(text.size());
    bytes += text;
}

void WireWriter::PutCount(size_t count) {
    if (count > UINT16_MAX) throw WireError(Format("An array of {0} elements cannot be written.", count));
    Put(static_cast<uint16_t>(count));
}

void WireWriter::PutFixed(uint32_t value, int byteCount) {
    // The cast keeps the lowest eight bits of each shift: 0x0102 in two bytes goes out as 02, 01.
    for (int i = 0; i < byteCount; ++i) bytes += static_cast<char>(value >> 8 * i);
}

void WireReader::ExpectEnd() const {
    if (!rest.empty()) throw WireError(Format("it is {0} bytes too long", rest.size()));
}

void WireReader::Take(bool& value) {
    value = TakeFixed(1) != 0;
}

void WireReader::Take(uint8_t& value) {
    const auto number = Read<uint32_t>();
    // The packed form can carry any 32-bit number, so the range is tested before narrowing.
    if (number > UINT8_MAX) throw WireError(Format("{0} does not fit a byte", number));
    value = static_cast<uint8_t>(number);
}

void WireReader::Take(int16_t& value) {
    value = static_cast<int16_t>(TakeFixed(2));
}

void WireReader::Take(uint16_t& value) {
    value = static_cast<uint16_t>(TakeFixed(2));
}

void WireReader::Take(int32_t& value) {
    value = static_cast<int32_t>(Read<uint32_t>());
}

void WireReader::Take(uint32_t& value) {
    const uint32_t lead = TakeFixed(1);
    if (lead <= kMaxOneByte) {
        value = lead;
    } else if (lead < kThreeByteMarker) {
        value = kMaxOneByte + (lead - kFirstTwoByteLead) * 256 + TakeFixed(1);
    } else if (lead == kThreeByteMarker) {
        // Read in a statement of its own, because C++ does not fix the order in which two reads
        // inside one sum would run.
        const uint32_t high = TakeFixed(1);
        value = kMaxTwoBytes + 1 + high * 256 + TakeFixed(1);
    } else if (lead == kFourByteMarker) {
        value = TakeFixed(3);
    } else if (lead == kFiveByteMarker) {
        value = TakeFixed(4);
    } else {
        throw WireError(Format("no packed number begins with {0}", lead));
    }
}

void WireReader::Take(float& value) {
    value = std::bit_cast<float>(TakeFixed(4));
}

void WireReader::Take(Vec3& value) {
    for (float* part : {&value.x, &value.y, &value.z}) Take(*part);
}

void WireReader::Take(Quat& value) {
    for (float* part : {&value.x, &value.y, &value.z, &value.w}) Take(*part);
}

void WireReader::Take(std::string& text) {
    const size_t count = TakeFixed(2);
    if (count > kMaxTextBytes) throw WireError(Format("ReadString() too long: {0}", count));
    text = Utf8::Repair(TakeBytes(count));
}

std::string_view WireReader::TakeBytes(size_t count) {
    // Tested before anything is consumed, so `substr` and `remove_prefix` stay within the view.
    // The result points into the caller's bytes and copies nothing.
    if (count > rest.size()) throw WireError("it ends too soon");
    const std::string_view taken = rest.substr(0, count);
    rest.remove_prefix(count);
    return taken;
}

uint32_t WireReader::TakeFixed(int byteCount) {
    const std::string_view taken = TakeBytes(byteCount);
    uint32_t value = 0;
    // The step through `uint8_t` matters where `char` is signed: a byte such as 0xF0 would
    // otherwise widen to a negative number and set all the higher bits.
    for (int i = 0; i < byteCount; ++i) value |= uint32_t{static_cast<uint8_t>(taken[i])} << 8 * i;
    return value;
}

}  // namespace duelgate
