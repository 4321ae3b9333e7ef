#pragma once

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/replication/Wire.h"

namespace duelgate {

/// What becomes of a value that is read.
enum class SyncReading {
    Check,            // Nothing: a message is read through once before any of it is applied.
    Store,            // Stored without the hook.
    React,            // Goes through the hook.
    ReactIfDifferent  // The same, unless the variable has that value.
};

/// Which values of a component a client learns: all of them, or only the public forms of the private ones.
enum class SyncedView { Whole, Public };

/// A `Synced` of any type.
class SyncedVariable {
public:
    virtual void Write(WireWriter& writer) const = 0;
    virtual void Read(WireReader& reader, SyncReading reading) = 0;

    /// Whether only the component's audience learns the value.
    virtual bool IsPrivate() const { return false; }

    /// What goes to any other client in its place: of the same type, so that every client reads the same layout.
    virtual void WritePublic(WireWriter& writer) const { Write(writer); }

protected:
    ~SyncedVariable() = default;
};

/// The synchronised variables of one component, grouped by the class that declares them, base classes first.
class SyncedState {
public:
    /// Answers the variable's dirty bit. A class counts on from the number of variables that its direct base declares
    /// itself, so from the third level down bits are shared, and variables that share one travel together.
    uint32_t Add(SyncedVariable& variable, const std::type_info& declaringClass);

    void MarkDirty(uint32_t bit) { dirtyMask |= bit; }
    void MarkAllDirty();
    uint32_t DirtyMask() const { return dirtyMask; }
    void ClearDirty() { dirtyMask = 0; }

    /// Whether any of the variables is private. Asked once the component is built.
    bool HasPrivate() const;

    /// Every value, with no mask.
    void WriteInitial(WireWriter& writer, SyncedView view = SyncedView::Whole) const;
    void ReadInitial(WireReader& reader, SyncReading reading) const;

    /// For each level the whole mask, then those of its values that the mask names.
    void WriteDelta(WireWriter& writer, uint32_t mask, SyncedView view = SyncedView::Whole) const;
    void ReadDelta(WireReader& reader, SyncReading reading) const;

private:
    struct Entry {
        SyncedVariable* variable;
        uint32_t bit;
    };

    struct Level {
        const std::type_info* declaringClass;
        size_t firstBitIndex;
        std::vector<Entry> entries;
    };

    static void Write(const Entry& entry, WireWriter& writer, SyncedView view);

    std::vector<Level> levels;
    uint32_t dirtyMask = 0;
    mutable std::optional<bool> hasPrivate;  // The variables are not yet built when they are added.
};

}  // namespace duelgate
