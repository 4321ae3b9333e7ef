/*
 * Keeps emoticon records in a vector that gives order and index access, a dictionary of the owned
 * ones by id, and a map from slot number to record. The three share records through pointers, so
 * marking one as owned in the vector shows wherever else it is held. Slots are filled from the
 * dictionary, so owned emoticons have to be added before the slots are set.
 */
#include "game/ui/deck/EmoticonInventory.h"

#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"

namespace duelgate {

void EmoticonInventory::Clear() {
    ClearEmoticons();
    ClearSlot();
}

void EmoticonInventory::ClearEmoticons() {
    // Slots keep their own references, so records in use there outlive this clearing until
    // ClearSlot runs.
    emoticons.clear();
    emoticonsDic.Clear();
}

void EmoticonInventory::AddEmoticons(std::string itemNo, bool hasItem) {
    if (itemNo.empty()) return;
    const auto listed = std::ranges::find(emoticons, itemNo, &EmoticonInfo::itemNo);
    if (listed == emoticons.end()) {
        emoticons.push_back(std::make_shared<EmoticonInfo>(itemNo, hasItem));
        // The id is moved only here, after the record above has taken its copy.
        if (hasItem) emoticonsDic.TryAdd(std::move(itemNo), emoticons.back());
        return;
    }
    // Ownership is only gained here: adding "A" with true and then with false leaves it owned.
    if (!hasItem) return;
    (*listed)->hasItem = true;
    emoticonsDic.TryAdd(std::move(itemNo), *listed);
}

void EmoticonInventory::AddEmoticons(std::string_view /*itemNo*/, const std::vector<std::string>& /*emoticonIds*/) {
    Log::Info("AddEmoticons(string _itemNo, List<string> _emoticons) not used functional");
}

void EmoticonInventory::AddEmoticons(std::string_view /*itemNo*/, const std::vector<std::string>& /*emoticonIds*/,
                                     bool /*hasItem*/) {
    Log::Info("AddEmoticons(string _itemNo, List<string> _emoticons, bool _hasItem) not used functional");
}

void EmoticonInventory::SortEmoticons() {
    // Relative order inside both groups is kept, but indexes passed to TryGetEmoticonInfo may now
    // mean other records.
    std::ranges::stable_partition(emoticons, &EmoticonInfo::hasItem);
}

EmoticonInventory::Record EmoticonInventory::TryGetEmoticonInfo(int emoticonIdx) const {
    return Lists::ValueOr(emoticons, emoticonIdx);
}

void EmoticonInventory::SetEmoticonSlots(const std::vector<std::string>& emoticonIds) {
    ClearSlot();
    // A real record rather than null, because ContainSlotEmoticon and setSlotCount dereference
    // each slot unchecked.
    const Record empty = std::make_shared<EmoticonInfo>();
    for (const std::string& id : emoticonIds) slots.Add(slots.Count(), emoticonsDic.ValueOr(id, empty));
}

void EmoticonInventory::SetEmoticonSlot(int slotIdx, std::string_view emoticonId) {
    const Record owned = TryGetEmoticon(emoticonId);
    if (!owned) return Log::Error("{0}, Emoticon({1}) not found!", Here(), emoticonId);
    slots.Set(slotIdx, owned);
}

bool EmoticonInventory::ContainSlotEmoticon(std::string_view emoticonId) const {
    return std::ranges::any_of(slots, [&](const auto& slot) { return slot.second->itemNo == emoticonId; });
}

int EmoticonInventory::setSlotCount() const {
    return Lists::CountIf(slots, [](const auto& slot) { return !slot.second->itemNo.empty(); });
}

}  // namespace duelgate
