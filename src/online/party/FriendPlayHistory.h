#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Corvel {

/// How many games the player has played with each friend, by user id.
// TODO(online/party): counting the games of a party as they end, which the party's end state does
class FriendPlayHistory {
public:
    static constexpr const char* StorageKey = "GamesPlayedWithFriends";

    /// Empty when nothing, or nothing readable, is stored.
    static std::map<std::string, int> Load();
    /// Never fails: a text that is no such object reads as empty.
    static std::map<std::string, int> Deserialize(std::string_view json);
    static void Save(const std::map<std::string, int>& counts);
};

} // namespace Corvel
