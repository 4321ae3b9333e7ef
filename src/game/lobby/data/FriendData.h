#pragma once

#include <string>

#include "game/core/ERankRating.h"
#include "platform/text/Json.h"

namespace duelgate {

/// A friend as the backend sends them. It goes by the name `FriendData::S2CData`.
struct FriendS2CData {
    std::string id;
    std::string nickname;
    std::string mainCard;
    int rankScore = 0;
    ERankRating rankRating{};
    bool isBookmarked = false;
    bool isConnected = false;
    DateTime lastConnectDate;
    int battleRecord_win = 0;
    int battleRecord_lose = 0;
    int battleRecord_draw = 0;

    void Map(JsonFields& fields) {
        fields("id", id);
        fields("nickname", nickname);
        fields("mainCard", mainCard);
        fields("rankScore", rankScore);
        fields("rankRating", rankRating);
        fields("isBookmarked", isBookmarked);
        fields("isConnected", isConnected);
        fields("lastConnectDate", lastConnectDate);
        fields("battleRecord_win", battleRecord_win);
        fields("battleRecord_lose", battleRecord_lose);
        fields("battleRecord_draw", battleRecord_draw);
    }
};

/// A friend in the lobby.
struct FriendData : FriendS2CData {
    using S2CData = FriendS2CData;

    explicit FriendData(const S2CData& data) { SetData(data); }
    void SetData(const S2CData& data);

    /// How long the friend had been away when the record was set.
    TimeSpan remainDate;
};

/// Somebody who asks to be the player's friend.
struct RequestedFriendData {
    explicit RequestedFriendData(const FriendData::S2CData& data) : RequestedFriendData(data.id, data.nickname) {}
    RequestedFriendData(std::string id, std::string nickName) : id(std::move(id)), nickName(std::move(nickName)) {}

    std::string id;
    std::string nickName;
};

/// What a search by nickname found.
struct FriendSearchData {
    std::string id;
    std::string nickname;
    std::string mainCardNo;
    int rankScore = 0;
    ERankRating rankRating{};
    int curRanking = -1;

    void Map(JsonFields& fields) {
        fields("id", id);
        fields("nickname", nickname);
        fields("mainCardNo", mainCardNo);
        fields("rankScore", rankScore);
        fields("rankRating", rankRating);
        fields("curRanking", curRanking);
    }
};

struct AllFriendData {};

}  // namespace duelgate
