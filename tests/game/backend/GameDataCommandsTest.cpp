/*
 * Feeds lists of spells, units, cards and match settings to the client and checks what ends up in
 * the shared StorageMaster. The rules differ by kind: an unreadable spell is skipped, a repeated
 * unit keeps its first data, and a repeated card takes the latest. The callback form is checked
 * apart from these, as it passes the reply's text on.
 */
#include "game/backend/BackendFixture.h"
#include "game/core/StorageMaster.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class BackendGameData : public BackendTest {
protected:
    // Enciphers whatever it is given, so a bare error word cannot go through it; the callback test
    // sets its answer and settles by itself.
    void Exchange(const Json& answer, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(BackendStub::Enciphered(answer));
        send();
        Settle(before + 1);
    }

    StorageMaster& storages = StorageMaster::Instance();
};

TEST_F(BackendGameData, ASpellThatCannotBeReadIsLeftOutAndTheOthersAreKept) {
    const Json spells = Json::Array({
        {{"SpellKey", "S9001"}, {"Level", 1}, {"Data", "{not json"}},
        {{"SpellKey", "S9002"}, {"Level", 1}, {"Data", R"({"level": 2, "cost": 3, "spellKey": "S9002"})"}},
    });
    Exchange(spells, [&] { client->Ingame_GetAllSpellDataArray2(false); });
    EXPECT_FALSE(StorageMaster::TryGetSpellData("S9001", 1));
    ASSERT_TRUE(StorageMaster::TryGetSpellData("S9002", 1));
    EXPECT_EQ(StorageMaster::TryGetSpellData("S9002", 1)->cost, 3);
    // The two stores take the level from different places: the lookup above uses the entry's
    // Level, 1, while this key uses the level inside Data, 2, and so becomes S9002_2.
    EXPECT_TRUE(storages.spellJsonStorage.TryGetData("S9002_2"));
    EXPECT_FALSE(storages.spellJsonStorage.TryGetData("S9002_1"));
}

TEST_F(BackendGameData, KnownUnitsAreRefusedAndCardsReplaced) {
    // The same unit comes twice in one reply: hp 10 is registered, and hp 99 is refused and
    // reported as a problem.
    const Json characters = Json::Array({{{"unitKey", "C9001"}, {"hp", 10}}, {{"unitKey", "C9001"}, {"hp", 99}}});
    Exchange(characters, [&] { client->Ingame_GetAllCharacterDataArray(true); });
    EXPECT_EQ(StorageMaster::TryGetCharacterData("C9001", 1)->hp, 10);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("already registed. - C9001")));

    // The card arrives first with class 0 and then with class 3; reading Legend afterwards shows
    // that the second reply replaced the first.
    for (const int cardClass : {0, 3}) {
        Exchange(Json::Array({{{"cardNo", "C9001"}, {"cardClass", cardClass}}}),
                 [&] { client->Ingame_GetAllCardDataArray(false); });
    }
    EXPECT_EQ(StorageMaster::TryGetCardData("C9001")->cardClass, ECardClass::ECardClass_Legend);
    EXPECT_FALSE(NetworkManager::IsRequesting());
}

TEST_F(BackendGameData, TheCallbackFormHandsOverTheReplyAsItIs) {
    std::vector<std::string> heard;
    backend.RespondAll("ERR_DB");
    client->Ingame_GetAllMultiplayGameData("Normal", [&](const std::string& text) { heard.push_back(text); }, false);
    Settle();
    EXPECT_THAT(heard, ElementsAre("ERR_DB"));
    EXPECT_EQ(backend.Requests().back().path, "/cluster/Ingame/GetAllMultiplayGameData");
    EXPECT_EQ(backend.Requests().back().document.Write(), R"({"settingName":"Normal","token":null})");
}

}  // namespace
}  // namespace duelgate::test
