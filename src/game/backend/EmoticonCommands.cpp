// The player's emoticons and their slots, and the main cards of a list of players.
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/EmoticonSlotInfo.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"

namespace duelgate {
namespace {

// One player and their main card, as a row of the answer to RequestUserMainCardList.
struct MainCardListItem {
    std::string ID;
    std::string MainCard;

    void Map(JsonFields& fields) {
        fields("ID", ID);
        fields("MainCard", MainCard);
    }
};

// The answer to RequestSetEmoticonSlot. It has to be readable for the slot to be equipped, even
// though the values equipped come from elsewhere.
struct EquippedSlot {
    int SlotNo = 0;
    std::string EmoticonID;

    void Map(JsonFields& fields) {
        fields("SlotNo", SlotNo);
        fields("EmoticonID", EmoticonID);
    }
};

/// The slots are left as they are.
void OnEmoticonInventory(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto entries = reply.Read<std::vector<EmoticonInventoryDataResponse_New>>();
    if (!entries) return;
    for (const EmoticonInventoryDataResponse_New& entry : *entries) {
        Log::Info("ItemNo({0}), HasItem({1})", entry.ItemNo, entry.HasItem);
    }
    EmoticonInventory& emoticons = UserInfo::Instance().emoticonInventory;
    // Cleared only after the entries were read, so a failed reply keeps the old inventory.
    emoticons.ClearEmoticons();
    // Entries with HasItem false are added too, along with their flag, so the inventory also knows
    // the emoticons the player lacks.
    for (const EmoticonInventoryDataResponse_New& entry : *entries) emoticons.AddEmoticons(entry.ItemNo, entry.HasItem);
    // Sorting follows the last addition and precedes the broadcast, so listeners find the finished
    // list.
    emoticons.SortEmoticons();
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (lobby && lobby->UserClientInfos().isLoaded()) lobby->UserClientInfos().Broadcast(EUserInfoType::EMOTICON_INFO);
}

// Replaces all slots with those of the reply. The old ones are cleared only when the new list
// could be read.
void OnEmoticonSlotList(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto slots = reply.Read<std::vector<std::string>>();
    if (!slots) return;
    EmoticonInventory& emoticons = UserInfo::Instance().emoticonInventory;
    emoticons.ClearSlot();
    emoticons.SetEmoticonSlots(*slots);
}

/// Equips what was asked for; the backend's refusals are the player's to read.
void OnSetEmoticonSlot(NodeJSRestfulManager&, const BackendReply& reply) {
    // No response and an invalid token are answered here together with two backend errors, because
    // the command ends on no words by itself. All four show the same text.
    if (reply.IsAnyOf({"ERR_DB", BackendReply::kNoResponse, BackendReply::kInvalidToken, "ERR_MISMATCH_KEY"})) {
        return ForwardCanvasHelper::ShowMessageByTextNo("00164", 1);
    }
    // An overlapping key has a text of its own, so it is kept out of the group above.
    if (reply.Is("ERR_OVERLAP_KEY")) return ForwardCanvasHelper::ShowMessageByTextNo("00242", 1);
    const auto equipped = reply.Read<EquippedSlot>();
    if (!equipped) return;
    // Uses the slot and emoticon that RequestSetEmoticonSlot_New registered before sending. If
    // that entry is not found, no slot changes and the reply is still logged.
    if (const auto asked = FindRegistered<EmoticonSlotInfo>("SetEmoticonSlot")) {
        UserInfo::Instance().emoticonInventory.SetEmoticonSlot(asked->slotIdx, asked->emoticonId);
    }
    Log::Info("slotNo({0}), emoticonID({1})", equipped->SlotNo, equipped->EmoticonID);
}

// Passes the cards on one player at a time and clears nothing first, so this handler does not
// remove players the reply leaves out.
void OnUserMainCardList(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto items = reply.Read<std::vector<MainCardListItem>>();
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (!items || !lobby) return;
    for (const MainCardListItem& item : *items) {
        Log::Info("ID({0}), MainCard({1})", item.ID, item.MainCard);
        lobby->SetMainCardList(item.ID, item.MainCard);
    }
}

const BackendCommand kEmoticonInventory{
    .path = "RequestEmoticonInventoryArray", .keys = {"ID"}, .onReply = OnEmoticonInventory};
const BackendCommand kEmoticonSlotList{
    .path = "RequestEmoticonSlotList", .keys = {"ID"}, .onReply = OnEmoticonSlotList};
// EEndWords::None lets the general failure words through to the handler, which needs them to show
// its message.
const BackendCommand kSetEmoticonSlot{.path = "RequestSetEmoticonSlot",
                                      .keys = {"ID", "Index", "EmoticonID"},
                                      .endsOn = EEndWords::None,
                                      .notesEveryReply = true,
                                      .onReply = OnSetEmoticonSlot};
// One key carries the whole list of IDs; see the request method for its form.
const BackendCommand kUserMainCardList{.path = "RequestUserMainCardList",
                                       .keys = {"IDList"},
                                       .counting = ECounting::AsCallerSays,
                                       .onReply = OnUserMainCardList};

}  // namespace

void NodeJSRestfulManager::RequestEmoticonInventoryArray_New(const std::string& ID) {
    Send(kEmoticonInventory, {ID});
}
void NodeJSRestfulManager::RequestEmoticonSlotList(const std::string& ID) {
    Send(kEmoticonSlotList, {ID});
}
// The wish is registered before the send so that it is in place whenever the reply handler runs.
// The slot itself is not touched until then.
void NodeJSRestfulManager::RequestSetEmoticonSlot_New(const std::string& ID, int Index, const std::string& EmoticonID) {
    if (const Ref<NetworkManager> hub = networkManager()) {
        hub->AddObjForRequestProcessing("SetEmoticonSlot", EmoticonSlotInfo{Index, EmoticonID});
    }
    Send(kSetEmoticonSlot, {ID, Index, EmoticonID});
}
// The IDs travel as the text of one JSON array: the list A, B is sent as ["A","B"] under "IDList",
// and an empty list as [].
void NodeJSRestfulManager::RequestUserMainCardList(const std::vector<std::string>& IDList, bool isCount) {
    Send(kUserMainCardList, {Json(IDList).Write()}, isCount);
}

}  // namespace duelgate
