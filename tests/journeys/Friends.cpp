/*
 * Drives the friend screens of two game clients by tapping, typing and waiting on element paths.
 * BecomeFriends runs SearchAndAsk on the asker and then OpenReceived on the other player, and
 * FriendMatchFromChat picks up where OpenChat leaves each of them. No state is kept here, so every
 * function relies on the screen its caller has reached.
 */
#include "journeys/Friends.h"

#include "journeys/Client.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::test {

std::string NicknameOf(Client& player) {
    return std::string(Text::Trim(player.Text("Home/UserInfo/Tile/Nickname")));
}

void SearchAndAsk(Client& player, const std::string& nickname) {
    player.Tap("Community/Tabs/AddFriend");
    player.Wait("AddFriend/Search/Entry/Field");
    player.Tap("AddFriend/Search/Entry/Field");
    player.Type(nickname);
    player.Tap("AddFriend/Search/Entry/Go");
    // The Add path below names no player, so the row with the nickname must be there before the
    // tap.
    player.Wait(Format("Found/Row/~{0}", nickname));
    player.Tap("Found/Row/Buttons/Add");
}

void OpenReceived(Client& player, const std::string& nickname) {
    player.Tap("BottomBar/Friends");
    player.Tap("Community/Tabs/AddFriend");
    player.Wait(Format("Received/Rows/Row/~{0}", nickname));
}

void BecomeFriends(Client& asker, const std::string& askerName, Client& other, const std::string& otherName) {
    asker.Tap("BottomBar/Friends");
    SearchAndAsk(asker, otherName);
    OpenReceived(other, askerName);
    other.Tap("Received/Rows/Row/Buttons/Accept");
    other.WaitGone(Format("Received/Rows/Row/~{0}", askerName));
}

void OpenChat(Client& player, const std::string& friendName) {
    player.Tap("Community/Tabs/List");
    player.Wait(Format("Friends/Rows/Row/~{0}", friendName));
    player.Tap(Format("Friends/Rows/Row/~{0}", friendName));
    player.Wait("Window/Input/Match");
}

void FriendMatchFromChat(Client& inviter, Client& friendly) {
    const std::string item = "Window/Lines/CMUI_MatchRequestingItem";
    inviter.Tap("Window/Input/Match");
    friendly.Wait(item + "/Accept");
    friendly.Tap(item + "/Accept");
    // The waits run one after the other, so the friend's limit of 120 starts once the inviter has
    // reached the scene.
    for (Client* player : {&inviter, &friendly}) player->Do({"wait", "scene", "InGameIntro", "within", "120"});
}

}  // namespace duelgate::test
