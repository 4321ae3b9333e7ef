#pragma once

#include <string>

namespace duelgate::test {

class Client;

/// The nickname on the lobby's home.
std::string NicknameOf(Client& player);

/// On the community's add tab, finds the player of that nickname and asks them.
void SearchAndAsk(Client& player, const std::string& nickname);

/// From the lobby, opens the requests that the player received, once the one from that nickname is there.
void OpenReceived(Client& player, const std::string& nickname);

/// From the lobby, the asker finds the other player by nickname and asks, and the other accepts on their received tab.
void BecomeFriends(Client& asker, const std::string& askerName, Client& other, const std::string& otherName);

/// On the community's list, opens the chat with that friend.
void OpenChat(Client& player, const std::string& friendName);

/// Each in the chat with the other: the inviter asks for a friend match, the friend accepts it in the chat, and both
/// load the match.
void FriendMatchFromChat(Client& inviter, Client& friendly);

}  // namespace duelgate::test
