/*
 * Starts a client match for one side, makes the emoticon call on a player object and checks which
 * of the two panels opens and with which emoticon. Whether a panel is open is read from the parent
 * of its EmoticonUI, not from the EmoticonUI itself. Every case gets a match of its own, so both
 * panels start closed.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/match/ClientMatch.h"
#include "game/match/Player.h"
#include "game/ui/deck/EmoticonUI.h"

namespace duelgate::test {
namespace {

// A player object's emoticon call shows the sender's emoticon on the own panel when the sender plays this client's
// side, else on the other one, whichever side's object the call reaches.
TEST(emoticon_show, the_player_call_picks_the_panel_by_the_local_side) {
    struct Case {
        FieldType mySide;
        FieldType objectSide;
        FieldType owner;
        bool onMine;
    };
    // The second and third cases differ only in the object's side and give the same panel. In the
    // last, the north's emoticon arrives through the south's object and still opens the north
    // client's own panel.
    for (const Case& c : {Case{FieldType::SOUTH, FieldType::SOUTH, FieldType::SOUTH, true},
                          Case{FieldType::SOUTH, FieldType::SOUTH, FieldType::NORTH, false},
                          Case{FieldType::SOUTH, FieldType::NORTH, FieldType::NORTH, false},
                          Case{FieldType::NORTH, FieldType::SOUTH, FieldType::NORTH, true}}) {
        SCOPED_TRACE(std::string(NameOf(c.mySide)) + " client, " + std::string(NameOf(c.objectSide)) + "'s object, " +
                     std::string(NameOf(c.owner)) + " sends");
        ClientMatch match(c.mySide);
        const Ref<Player> player =
            match.world.stage.Build("Someone: {components: {NetObject: {}, Player: {}}}")->FindComponent<Player>();
        player->fieldType = c.objectSide;
        const Ref<Object> mine = match.ui->MyEmoticonUI()->GetObject()->Parent();
        const Ref<Object> other = match.ui->OtherEmoticonUI()->GetObject()->Parent();
        ASSERT_FALSE(mine->IsActive());
        ASSERT_FALSE(other->IsActive());

        player->RpcShowEmoticon(c.owner, "EMC001_1");
        match.world.stage.Frame();
        EXPECT_EQ(mine->IsActive(), c.onMine);
        EXPECT_EQ(other->IsActive(), !c.onMine);
        const Ref<EmoticonUI> shown = c.onMine ? match.ui->MyEmoticonUI() : match.ui->OtherEmoticonUI();
        EXPECT_EQ(shown->emoticonId, "EMC001_1");
        match.world.stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
