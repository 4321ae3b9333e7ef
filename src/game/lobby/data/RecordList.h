#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/collections/Lists.h"

namespace duelgate {

/// Records in the order in which the backend sent them, which are looked up by the member `Key`.
template <class Record, std::string Record::* Key>
class RecordList {
public:
    void SetData(std::vector<Record> newRecords) { records = std::move(newRecords); }

    /// Throws `std::out_of_range` for a bad index.
    Record& Item(int index) { return Lists::At(records, index); }
    int Count() const { return Lists::Count(records); }

    // Null on a miss, and valid until the next `SetData`.
    Record* TryGetData(std::string_view key) {
        return Lists::Find(records, [&](const Record& record) { return record.*Key == key; });
    }
    Record* TryGetData(int index) { return Lists::HasIndex(records, index) ? &records[index] : nullptr; }

    auto begin() const { return records.begin(); }
    auto end() const { return records.end(); }

private:
    std::vector<Record> records;
};

}  // namespace duelgate
