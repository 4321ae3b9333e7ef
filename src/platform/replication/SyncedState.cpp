/*
 * Gathers a component's variables into levels, one per declaring class, and turns them into bytes
 * and back. `Add` fills the levels as the variables are constructed. The writers and readers then
 * walk them in that same order with no names on the wire, so both ends must declare the same
 * variables in the same order.
 */
#include "platform/replication/SyncedState.h"

#include <algorithm>
#include <limits>
#include <span>

#include <cxxabi.h>

#include "platform/object/Ref.h"

namespace duelgate {
namespace {

// The language cannot name a class's bases, but its type information lists them.
bool IsDirectBase(const std::type_info& base, const std::type_info& derived) {
    // Matches a class with a single public, non-virtual base. Other derived classes carry the list
    // below; a class without bases matches neither and yields false.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&derived)) {
        return *single->__base_type == base;
    }
    const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&derived);
    // The array is declared with one element but runs on past it, so the count gives its real
    // length.
    return several && std::ranges::any_of(std::span(&several->__base_info[0], several->__base_count),
                                          [&](const auto& each) { return *each.__base_type == base; });
}

}  // namespace

uint32_t SyncedState::Add(SyncedVariable& variable, const std::type_info& declaringClass) {
    if (levels.empty() || *levels.back().declaringClass != declaringClass) {
        // If A declares 2 variables, its child B 3 and B's child C 1, then A starts at bit 0, B at
        // 2 and C at 3, which is also B's second bit.
        const bool countsOn = !levels.empty() && IsDirectBase(*levels.back().declaringClass, declaringClass);
        levels.push_back({&declaringClass, countsOn ? levels.back().entries.size() : 0});
    }
    Level& level = levels.back();
    const size_t bitIndex = level.firstBitIndex + level.entries.size();
    // Index 31 is the last that fits; the shift below would be undefined for 32.
    if (bitIndex >= std::numeric_limits<uint32_t>::digits) {
        throw std::logic_error(TypeName(declaringClass) + " has more synchronised variables than a mask has bits.");
    }
    return level.entries.emplace_back(&variable, 1u << bitIndex).bit;
}

void SyncedState::MarkAllDirty() {
    for (const Level& level : levels) {
        for (const Entry& entry : level.entries) dirtyMask |= entry.bit;
    }
}

bool SyncedState::HasPrivate() const {
    // The first answer is kept, so a variable added later would not change it.
    if (!hasPrivate) {
        hasPrivate = std::ranges::any_of(levels, [](const Level& level) {
            return std::ranges::any_of(level.entries, [](const Entry& entry) { return entry.variable->IsPrivate(); });
        });
    }
    return *hasPrivate;
}

void SyncedState::Write(const Entry& entry, WireWriter& writer, SyncedView view) {
    if (view == SyncedView::Public) {
        entry.variable->WritePublic(writer);
    } else {
        entry.variable->Write(writer);
    }
}

void SyncedState::WriteInitial(WireWriter& writer, SyncedView view) const {
    for (const Level& level : levels) {
        for (const Entry& entry : level.entries) Write(entry, writer, view);
    }
}

void SyncedState::ReadInitial(WireReader& reader, SyncReading reading) const {
    for (const Level& level : levels) {
        for (const Entry& entry : level.entries) entry.variable->Read(reader, reading);
    }
}

void SyncedState::WriteDelta(WireWriter& writer, uint32_t mask, SyncedView view) const {
    for (const Level& level : levels) {
        // Written even when the level sends no value, because the reader takes one mask per level.
        writer.Write(mask);
        for (const Entry& entry : level.entries) {
            if (mask & entry.bit) Write(entry, writer, view);
        }
    }
}

void SyncedState::ReadDelta(WireReader& reader, SyncReading reading) const {
    for (const Level& level : levels) {
        const auto mask = reader.Read<uint32_t>();
        for (const Entry& entry : level.entries) {
            if (mask & entry.bit) entry.variable->Read(reader, reading);
        }
    }
}

}  // namespace duelgate
