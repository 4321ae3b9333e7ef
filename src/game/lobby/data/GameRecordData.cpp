/*
 * Turns a finished match into named text values for a table row. The personal record puts the
 * match type first, then both players under their own prefixes, then the base record's results.
 */
#include "game/lobby/data/GameRecordData.h"

#include "game/core/GlobalGameData.h"
#include "platform/collections/Lists.h"

namespace duelgate {
namespace {

void AddSide(std::vector<XmlData>& datas, const char* side, const PersonalMatchUserData& user) {
    // The prefix keeps the two players' columns apart in one row, as in `Blue_UserID` and
    // `Red_UserID`.
    const auto add = [&](const char* name, std::string value) { datas.push_back({side + std::string(name), value}); };
    add("UserID", user.userID);
    add("Nickname", user.userNickname);
    // The rating is derived from the score here; `csRankRating` is not read.
    add("CSRRating", NameOf(GlobalGameData::GetRankName(user.csRankScore)));
    add("CSRScore", std::to_string(user.csRankScore));
    add("MainCardNo", user.mainCardNo);
}

}  // namespace

std::vector<XmlData> GameRecordData::CreateXmlDatas() const {
    return {
        {"GiveDamage", std::to_string(giveDamage)},
        {"RecvDamage", std::to_string(recvDamage)},
        {"GameResult", NameOf(gameResult)},
        {"GoldReward", std::to_string(goldReward)},
        {"RankOrLeagueScore", std::to_string(rankOrLeagueScore)},
    };
}

std::vector<XmlData> PersonalMatchRecordData::CreateXmlDatas() const {
    std::vector<XmlData> datas = {{"MatchType", std::to_string(static_cast<int>(matchType))}};
    AddSide(datas, "Blue_", myUserInfo);
    AddSide(datas, "Red_", redUserInfo);
    Lists::Append(datas, GameRecordData::CreateXmlDatas());
    return datas;
}

}  // namespace duelgate
