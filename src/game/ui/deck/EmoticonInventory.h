#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/collections/OrderedMap.h"

namespace duelgate {

struct EmoticonInfo {
    std::string itemNo;  ///< Empty for no emoticon.
    bool hasItem = false;
};

/// Every emoticon that the backend lists for the player, owned or not, and those in the player's slots.
class EmoticonInventory {
public:
    using Record = std::shared_ptr<const EmoticonInfo>;

    void Clear();
    void ClearEmoticons();
    void ClearSlot() { slots.Clear(); }

    /// Adds an id that the list does not hold; an id that it holds already only becomes owned when `hasItem` says
    /// so, since a box's emoticon arrives both in a reply's list and from the reward screen. An empty id is ignored.
    void AddEmoticons(std::string itemNo, bool hasItem);

    // Older forms by pack, kept for their callers; they only log.
    void AddEmoticons(std::string_view itemNo, const std::vector<std::string>& emoticonIds);
    void AddEmoticons(std::string_view itemNo, const std::vector<std::string>& emoticonIds, bool hasItem);

    /// Moves the owned ones to the front.
    void SortEmoticons();

    // Each answers null on a miss. The first finds only what is owned.
    Record TryGetEmoticon(std::string_view itemNo) const { return emoticonsDic.ValueOr(itemNo); }
    Record TryGetEmoticonInfo(int emoticonIdx) const;
    Record TryGetSlotEmoticonInfo(int slotIdx) const { return slots.ValueOr(slotIdx); }

    /// The slot of an emoticon that is not owned is left empty.
    void SetEmoticonSlots(const std::vector<std::string>& emoticonIds);

    /// An emoticon that is not owned is an error, and changes nothing.
    void SetEmoticonSlot(int slotIdx, std::string_view emoticonId);

    /// The empty id matches an empty slot.
    bool ContainSlotEmoticon(std::string_view emoticonId) const;

    int EmoticonCount() const { return static_cast<int>(emoticons.size()); }
    int hasEmoticonCount() const { return emoticonsDic.Count(); }
    int slotCount() const { return slots.Count(); }

    /// The slots that are not empty.
    int setSlotCount() const;

private:
    std::vector<std::shared_ptr<EmoticonInfo>> emoticons;
    OrderedMap<std::string, Record> emoticonsDic;
    OrderedMap<int, Record> slots;
};

}  // namespace duelgate
