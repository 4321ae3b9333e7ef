#pragma once

#include <string>
#include <vector>

#include "game/core/ERankRating.h"
#include "game/core/XmlDataDic.h"
#include "game/match/DeckData.h"
#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "platform/text/Json.h"

namespace duelgate {

/// How one finished match went for one side.
class GameRecordData {
public:
    virtual ~GameRecordData() = default;

    /// The row of a table of its own. The history file keeps the whole record as JSON instead.
    virtual std::vector<XmlData> CreateXmlDatas() const;

    EMatchType matchType{};
    std::string date;  ///< In `TimeManager::DateFormat`.
    int giveDamage = 0;
    int recvDamage = 0;
    EGameResult gameResult{};
    int goldReward = 0;
    int rankOrLeagueScore = 0;  ///< The change.

    void Map(JsonFields& fields) {
        fields("matchType", matchType);
        fields("date", date);
        fields("giveDamage", giveDamage);
        fields("recvDamage", recvDamage);
        fields("gameResult", gameResult);
        fields("goldReward", goldReward);
        fields("rankOrLeagueScore", rankOrLeagueScore);
    }
};

/// One of the two players of a personal match.
struct PersonalMatchUserData {
    std::string userID;
    std::string userNickname;
    ERankRating csRankRating{};
    int csRankScore = 0;
    int currentMapSkinIndex = 0;
    std::string mainCardNo;
    std::vector<DeckData> deckDatas;

    void Map(JsonFields& fields) {
        fields("userID", userID);
        fields("userNickname", userNickname);
        fields("csRankRating", csRankRating);
        fields("csRankScore", csRankScore);
        fields("currentMapSkinIndex", currentMapSkinIndex);
        fields("mainCardNo", mainCardNo);
        fields("deckDatas", deckDatas);
    }
};

/// A personal match with both players: the player's own side is `myUserInfo`.
class PersonalMatchRecordData : public GameRecordData {
public:
    std::vector<XmlData> CreateXmlDatas() const override;

    PersonalMatchUserData myUserInfo;
    PersonalMatchUserData redUserInfo;

    void Map(JsonFields& fields) {
        GameRecordData::Map(fields);
        fields("myUserInfo", myUserInfo);
        fields("redUserInfo", redUserInfo);
    }
};

}  // namespace duelgate
